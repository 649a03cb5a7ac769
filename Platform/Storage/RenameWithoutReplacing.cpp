/*
 * Renames a file without overwriting an existing one, in a single system call where possible and
 * otherwise by claiming the name first.
 */
#include "Platform/Storage/RenameWithoutReplacing.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // A kernel or file system (FUSE, some network mounts) without the flag.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    return RenameOverPlaceholder(from, to);
#else
    return RenameOverPlaceholder(from, to);
#endif
}

bool RenameOverPlaceholder(const std::filesystem::path& from, const std::filesystem::path& to) {
    // O_EXCL makes the open fail with EEXIST when the name is taken, which is the errno callers
    // look for.
    const int placeholder = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (placeholder < 0) {
        return false;
    }
    ::close(placeholder);
    if (std::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    // unlink may overwrite errno, and callers need the reason of the failed rename.
    const int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return false;
}

} // namespace Platform
