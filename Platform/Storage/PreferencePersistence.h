#pragma once

#include "Platform/Storage/PreferenceChange.h"
#include "Platform/Storage/PreferenceEntry.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace Platform {

using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// Where the preference store keeps its values between runs: a SQLite file on the desktop, the
// browser's storage on the web, a map for tests. The store holds the values and knows what changed;
// a persistence only loads them and writes batches of changes.
class PreferencePersistence {
public:
    virtual ~PreferencePersistence() = default;

    // Every entry as the last successful write left it; called once, when the store opens.
    virtual PreferenceMap Load() = 0;
    // Makes every change durable together, or none of them: a killed process or a power cut leaves
    // the set before the batch or the set after it. Returns the reason of a failure, after which the
    // persisted set is still the one before the batch; nothing on success.
    [[nodiscard]] virtual std::optional<std::string> Write(std::span<const PreferenceChange> changes) = 0;
    // Names where the values live, for log lines: "the file /home/ada/.local/share/grove/prefs.sqlite3".
    virtual std::string Where() const = 0;
    // True from a failed write that found what earlier writes made durable gone (its file removed)
    // until a write has started afresh: that write must then be given every value, not the changes.
    virtual bool LostEarlierWrites() const { return false; }
    // True while no write could even start afresh (the folder is gone): trying again at once is no use.
    virtual bool Unreachable() const { return false; }

protected:
    PreferencePersistence() = default;
    PreferencePersistence(const PreferencePersistence&) = default;
    PreferencePersistence& operator=(const PreferencePersistence&) = default;
};

} // namespace Platform
