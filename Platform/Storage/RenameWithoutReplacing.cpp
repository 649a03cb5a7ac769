/*
 * Uses the Linux call that renames atomically and fails with EEXIST instead of replacing the
 * target.
 */
#include "Platform/Storage/RenameWithoutReplacing.h"

#include <cstdio>
#include <fcntl.h>

namespace Platform {

bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

} // namespace Platform
