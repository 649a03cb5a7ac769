#include "Platform/Device/DataFolderLock.h"

#include "Platform/Core/GameError.h"
#include "Platform/Device/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace {

[[noreturn]] void ThrowCannotLock(const std::filesystem::path& folder, const std::string& reason) {
    throw GameError("Can't lock the data folder " + folder.string() + ": " + reason);
}

// Emscripten's file system refuses flags it does not know (and keeps no locks).
#ifdef __EMSCRIPTEN__
constexpr int NoFollow = 0;
#else
constexpr int NoFollow = O_NOFOLLOW;
#endif

int OpenLockFile(const std::filesystem::path& folder) {
    std::error_code error;
    MakePrivateFolder(folder, error);
    if (error) {
        ThrowCannotLock(folder, error.message());
    }
    const std::filesystem::path file = folder / DataFolderLock::FileName;
    // Close-on-exec: a program the game starts must not keep the folder locked after the game ends.
    // A link in the lock's place is refused rather than followed: whoever made it would choose the
    // file that the game creates, and could hold its lock from anywhere.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | NoFollow, 0600);
    if (descriptor < 0 && errno == ELOOP) {
        ThrowCannotLock(folder, file.string() + " is a symbolic link (remove it; the game makes its own)");
    }
    if (descriptor < 0) {
        ThrowCannotLock(folder, std::strerror(errno));
    }
    return descriptor;
}

// 0 when locked, else the errno of the failure.
int TryLock(int descriptor) {
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

} // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
    : _folder(folder), _descriptor(OpenLockFile(folder)) {
    const int failure = TryLock(_descriptor);
    if (failure == 0) {
        return;
    }
    ::close(_descriptor);
    if (failure == EWOULDBLOCK) {
        throw GameError("Grove is already running with the data folder " + folder.string());
    }
    ThrowCannotLock(folder, std::strerror(failure));
}

DataFolderLock::~DataFolderLock() {
    // Closing the last descriptor of the open file releases the lock.
    ::close(_descriptor);
}

} // namespace Platform
