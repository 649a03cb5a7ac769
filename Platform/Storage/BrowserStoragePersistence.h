#pragma once

#include "Platform/Storage/BrowserStorage.h"
#include "Platform/Storage/PreferencePersistence.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The preferences in the browser's storage as one value under one key: a JSON object
// {"Format":1,"Values":{"Key":"text","Other":3}}. Every flush writes the whole set again in one
// setItem, which the browser applies whole or not at all, so a tab closed mid-write leaves the
// previous set or the new one. A full storage (the quota) is a failed write with the browser's reason.
//
// A value that is not such a set (cut short, another program's, a newer format) is copied aside
// under "<key>.damaged-<stamp>" (-2, -3, ... when taken: an earlier one is never replaced), an error
// line names both keys, and the game starts with an empty set. A damaged value that cannot be put
// aside raises GameError: it is never overwritten.
//
// The storage is shared by every tab of the page's origin: the caller writes from one tab only
// (the tab that holds the game's lock).
class BrowserStoragePersistence final : public PreferencePersistence {
public:
    static constexpr std::string_view DefaultKey = "grove.prefs";
    static constexpr int Format = 1;

    // `damageStamp` names a damaged value put aside (the local date-time, "20261223T140000").
    BrowserStoragePersistence(BrowserStorage& storage, std::string key, std::string damageStamp);

    PreferenceMap Load() override;
    [[nodiscard]] std::optional<std::string> Write(std::span<const PreferenceChange> changes) override;
    std::string Where() const override { return "the browser's storage (key " + _key + ")"; }

    // The stored text of a set, and back: nothing back when the text is no set, with the reason.
    // Encode raises nlohmann::json's type_error for text that is not UTF-8.
    static std::string Encode(const PreferenceMap& values);
    struct Decoded {
        std::optional<PreferenceMap> Values;
        std::string Damage;
    };
    static Decoded Decode(std::string_view text);

private:
    void MoveAside(const std::string& text, const std::string& damage);

    BrowserStorage& _storage;
    std::string _key;
    std::string _damageStamp;
    // The set as the last successful write left it: each write stores it with the batch applied.
    PreferenceMap _saved;
};

} // namespace Platform
