#pragma once

#include <string>

namespace Platform {

// The one tab of the browser that plays and saves: every tab of the page's origin shares its
// storage, and two games writing their own sets into it would each undo the other's progress.
//
// The Web Locks API (navigator.locks.request with ifAvailable), not a lease kept in the storage: the
// browser grants the lock to one tab atomically, holds it as long as that tab lives and frees it
// when the tab is closed, reloaded or crashes, so there is neither a race between two tabs opened at
// once (reading and then writing a lease is two steps) nor a lease of a dead tab to wait out. Its
// answer comes asynchronously: the caller asks once and reads State each frame until it is known.
// Browsers without the API (before Safari 15.4, pages not served from a secure origin) play
// without the lock, as a single tab always could.
class TabLock {
public:
    enum class State { Waiting = 0, Held = 1, TakenByAnotherTab = 2, Unsupported = 3 };

    explicit TabLock(std::string name = "grove-game");
    TabLock(const TabLock&) = delete;
    TabLock& operator=(const TabLock&) = delete;

    State Current() const;

private:
    std::string _name;
};

} // namespace Platform
