#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// A page's key-value storage as the browser gives it (window.localStorage): text by key, each
// setItem all-or-nothing. Behind an interface so that the persistence over it is tested without a
// browser.
class BrowserStorage {
public:
    virtual ~BrowserStorage() = default;

    // Nothing when the key holds no value.
    virtual std::optional<std::string> GetItem(std::string_view key) const = 0;
    // Returns the browser's reason when the value was not stored ("QuotaExceededError: ..."); the
    // key then keeps its previous value.
    [[nodiscard]] virtual std::optional<std::string> SetItem(std::string_view key,
                                                             std::string_view value) = 0;
    virtual void RemoveItem(std::string_view key) = 0;

protected:
    BrowserStorage() = default;
    BrowserStorage(const BrowserStorage&) = default;
    BrowserStorage& operator=(const BrowserStorage&) = default;
};

} // namespace Platform
