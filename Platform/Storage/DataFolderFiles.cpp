/*
 * Tells whether a path chosen for an output would land on a file that a data folder keeps for the
 * game. WhyNotAnOutput resolves the path, then asks IsOwnName about its last part and
 * IsOneOfTheFolders about its parent; it refuses only when both agree. The same name in another
 * folder, or another name in a data folder, is therefore allowed. The folders are fixed at
 * construction, and an empty list refuses nothing.
 */
#include "Platform/Storage/DataFolderFiles.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Device/DataFolderLock.h"
#include "Platform/Device/Environment.h"
#include "Platform/Storage/PreferenceStore.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>
#include <utility>

namespace Platform {

namespace {

// Both stores' names in every build: a folder may have been used by either kind of build.
constexpr std::array<std::string_view, 2> StorePrefixes = {"prefs.sqlite3", "prefs.json"};
// Stops the build if the store's file name changes without being listed above.
static_assert(std::find(StorePrefixes.begin(), StorePrefixes.end(),
                        std::string_view(PreferenceStore::FileName)) != StorePrefixes.end());
// grove.log and its rotations grove.1.log, grove.2.log...
constexpr std::string_view LogStem = "grove";
constexpr std::string_view LogExtension = ".log";
// Ties the stem and extension to the log's real name, since IsOwnName matches by those two parts.
static_assert(std::string_view(Log::FileName) == "grove.log");

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes outside ASCII can be as plain char.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// weakly_canonical follows links in the part of the path that exists and tidies the rest, so a
// file not yet made can be resolved too. On an error only the path's text is normalized.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? path.lexically_normal() : resolved;
}

} // namespace

DataFolderFiles::DataFolderFiles(std::filesystem::path folder) : _folders{std::move(folder)} {}

DataFolderFiles::DataFolderFiles(std::vector<std::filesystem::path> folders) : _folders(std::move(folders)) {}

DataFolderFiles DataFolderFiles::OfRunAndPlayer(const std::optional<std::filesystem::path>& runFolder,
                                                const Environment& environment) {
    std::vector<std::filesystem::path> folders;
    if (runFolder) {
        folders.push_back(*runFolder);
    }
    try {
        folders.push_back(PreferenceStore::DefaultDataDir(environment));
    } catch (const GameError&) {
        // No player's folder to find, so none to replace.
    }
    return DataFolderFiles(std::move(folders));
}

bool DataFolderFiles::IsStoreName(std::string_view name) {
    const std::string lowered = Lowered(name);
    // A prefix match also covers companions: "PREFS.sqlite3-wal" is lowered and matches
    // "prefs.sqlite3".
    return std::any_of(StorePrefixes.begin(), StorePrefixes.end(),
                       [&](std::string_view prefix) { return lowered.starts_with(prefix); });
}

bool DataFolderFiles::IsOwnName(std::string_view name) {
    const std::string lowered = Lowered(name);
    // "Grove.2.LOG" counts as a log, and so does any other name with this start and end;
    // "grove.log.txt" does not. The lock's name must match in full.
    const bool log = lowered.starts_with(LogStem) && lowered.ends_with(LogExtension);
    return IsStoreName(name) || log || lowered == DataFolderLock::FileName;
}

bool DataFolderFiles::IsOneOfTheFolders(const std::filesystem::path& folder) const {
    return std::any_of(_folders.begin(), _folders.end(), [&](const std::filesystem::path& own) {
        // equivalent compares the folders on disk, and gives false with an error set when they
        // cannot be compared; the resolved paths then decide.
        std::error_code error;
        // A data folder that the run has yet to make is matched by its path.
        return std::filesystem::equivalent(folder, own, error) || Resolved(folder) == Resolved(own);
    });
}

std::optional<std::string> DataFolderFiles::WhyNotAnOutput(const std::filesystem::path& file) const {
    // The writer replaces what a link names, so that is what counts.
    const std::filesystem::path target = Resolved(file);
    if (!target.has_filename() || !IsOwnName(target.filename().string()) ||
        !IsOneOfTheFolders(target.parent_path())) {
        return std::nullopt;
    }
    std::string reason = file.string();
    std::error_code error;
    // Looks at the last part of the path only, so a link among its parent folders is resolved
    // above but not mentioned in the reason.
    if (std::filesystem::is_symlink(file, error)) {
        reason += ", a link to " + target.string() + ",";
    }
    return reason + " is one of the data folder's own files (its save, log or lock: prefs.sqlite3*, "
                    "prefs.json*, grove*.log, grove.lock)";
}

} // namespace Platform
