#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Environment;

// The files that a data folder keeps for the game: the store and what SQLite keeps beside it
// (prefs.sqlite3*, prefs.json*), the log and its rotations (grove*.log) and the lock (grove.lock).
// A file that the player names for an output (a state dump, a screenshot) must never be one of
// them: writing it would replace the save, or the lock of a game that is running.
class DataFolderFiles {
public:
    explicit DataFolderFiles(std::filesystem::path folder);
    explicit DataFolderFiles(std::vector<std::filesystem::path> folders);
    // The run's data folder (when it is known) and the player's own, found from `environment` as
    // the game finds it: a run in another folder must not replace the player's save either.
    static DataFolderFiles OfRunAndPlayer(const std::optional<std::filesystem::path>& runFolder,
                                          const Environment& environment);

    // Why `file` may not be written as an output, as a sentence that names it; nothing when it may.
    // Paths are compared as the file system resolves them (links, "..", a folder reached by another
    // name), and names whatever their case, as a file system that ignores case would match them.
    std::optional<std::string> WhyNotAnOutput(const std::filesystem::path& file) const;

    // Whether a file of this name in the data folder is the game's own, whatever its case.
    static bool IsOwnName(std::string_view name);
    // Whether it is the store or what the store keeps beside it (journal, damaged copies).
    static bool IsStoreName(std::string_view name);

    const std::vector<std::filesystem::path>& Folders() const { return _folders; }

private:
    bool IsOneOfTheFolders(const std::filesystem::path& folder) const;

    std::vector<std::filesystem::path> _folders;
};

} // namespace Platform
