#pragma once

#include "Platform/Storage/BrowserStorage.h"

namespace Platform {

// The page origin's window.localStorage. Chosen over IndexedDB for the save: it is synchronous, so a
// flush at "the page is being hidden" is done before the handler returns (an IndexedDB transaction
// completes later, when the browser may already have frozen or closed the tab), and one setItem
// replaces one value whole. The game's save is a few kilobytes, far below its quota of about 5 MB.
//
// A storage that the browser refuses to the page (storage blocked for the site) raises GameError on
// reading; a refused write is a failed write with the browser's reason.
class LocalStorage final : public BrowserStorage {
public:
    std::optional<std::string> GetItem(std::string_view key) const override;
    [[nodiscard]] std::optional<std::string> SetItem(std::string_view key, std::string_view value) override;
    void RemoveItem(std::string_view key) override;
};

} // namespace Platform
