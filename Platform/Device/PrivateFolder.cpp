/*
 * Makes a folder with owner-only permissions after creating its missing parents; false with
 * `error` clear means that the folder was already there.
 */
#include "Platform/Device/PrivateFolder.h"

#include <cerrno>
#include <sys/stat.h>

namespace Platform {

namespace {

bool IsFolder(const std::filesystem::path& folder, std::error_code& error) {
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        // status() can report a missing path through `error` too; left set, it would make
        // MakePrivateFolder give up before creating anything.
        error.clear();
        return false;
    }
    if (!error && status.type() != std::filesystem::file_type::directory) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    return !error;
}

} // namespace

bool MakePrivateFolder(const std::filesystem::path& folder, std::error_code& error) {
    error.clear();
    // "data/" names the folder "data".
    const std::filesystem::path named = folder.has_filename() ? folder : folder.parent_path();
    if (IsFolder(named, error) || error) {
        return false;
    }
    if (named.has_parent_path()) {
        std::filesystem::create_directories(named.parent_path(), error);
        if (error) {
            return false;
        }
    }
    // Giving the mode to mkdir leaves no moment when the folder exists with wider permissions.
    if (::mkdir(named.c_str(), 0700) == 0) {
        return true;
    }
    // Saved at once, as the IsFolder call below may change errno.
    const int failure = errno;
    // Another process made it in between: a folder is what was asked for.
    if (failure == EEXIST && IsFolder(named, error)) {
        return false;
    }
    // Keeps a more exact error from IsFolder, such as not_a_directory, over mkdir's EEXIST.
    if (!error) {
        error = std::error_code(failure, std::generic_category());
    }
    return false;
}

} // namespace Platform
