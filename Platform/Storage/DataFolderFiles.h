#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The files that a data folder keeps for the game: the store and what SQLite keeps beside it
// (prefs.sqlite3*, prefs.json*), the log and its rotations (grove*.log) and the lock (grove.lock).
// A file that the player names for an output (a state dump, a screenshot) must never be one of
// them: writing it would replace the save, or the lock of a game that is running.
class DataFolderFiles {
public:
    explicit DataFolderFiles(std::filesystem::path folder);

    // Why `file` may not be written as an output, as a sentence that names it; nothing when it may.
    // Paths are compared as the file system resolves them (links, "..", a folder reached by another
    // name), and names whatever their case, as a file system that ignores case would match them.
    std::optional<std::string> WhyNotAnOutput(const std::filesystem::path& file) const;

    // Whether a file of this name in the data folder is the game's own, whatever its case.
    static bool IsOwnName(std::string_view name);

    const std::filesystem::path& Folder() const { return _folder; }

private:
    bool IsTheFolder(const std::filesystem::path& folder) const;

    std::filesystem::path _folder;
};

} // namespace Platform
