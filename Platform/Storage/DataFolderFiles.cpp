#include "Platform/Storage/DataFolderFiles.h"

#include "Platform/Core/Log.h"
#include "Platform/Device/DataFolderLock.h"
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
static_assert(std::find(StorePrefixes.begin(), StorePrefixes.end(),
                        std::string_view(PreferenceStore::FileName)) != StorePrefixes.end());
// grove.log and its rotations grove.1.log, grove.2.log...
constexpr std::string_view LogStem = "grove";
constexpr std::string_view LogExtension = ".log";
static_assert(std::string_view(Log::FileName) == "grove.log");

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? path.lexically_normal() : resolved;
}

} // namespace

DataFolderFiles::DataFolderFiles(std::filesystem::path folder) : _folder(std::move(folder)) {}

bool DataFolderFiles::IsOwnName(std::string_view name) {
    const std::string lowered = Lowered(name);
    const bool store = std::any_of(StorePrefixes.begin(), StorePrefixes.end(),
                                   [&](std::string_view prefix) { return lowered.starts_with(prefix); });
    const bool log = lowered.starts_with(LogStem) && lowered.ends_with(LogExtension);
    return store || log || lowered == DataFolderLock::FileName;
}

bool DataFolderFiles::IsTheFolder(const std::filesystem::path& folder) const {
    std::error_code error;
    if (std::filesystem::equivalent(folder, _folder, error)) {
        return true;
    }
    // A data folder that the run has yet to make.
    return Resolved(folder) == Resolved(_folder);
}

std::optional<std::string> DataFolderFiles::WhyNotAnOutput(const std::filesystem::path& file) const {
    // The writer replaces what a link names, so that is what counts.
    const std::filesystem::path target = Resolved(file);
    if (!target.has_filename() || !IsOwnName(target.filename().string()) ||
        !IsTheFolder(target.parent_path())) {
        return std::nullopt;
    }
    std::string reason = file.string();
    std::error_code error;
    if (std::filesystem::is_symlink(file, error)) {
        reason += ", a link to " + target.string() + ",";
    }
    return reason + " is one of the data folder's own files (its save, log or lock: prefs.sqlite3*, "
                    "prefs.json*, grove*.log, grove.lock)";
}

} // namespace Platform
