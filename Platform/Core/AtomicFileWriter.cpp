#include "Platform/Core/AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Platform {

namespace {

// Emscripten's file system refuses flags it does not know; a fresh name made with O_EXCL follows
// no link anyway.
#ifdef __EMSCRIPTEN__
constexpr int NoFollow = 0;
#else
constexpr int NoFollow = O_NOFOLLOW;
#endif

// A name that differs from every other writer's, hidden, and never one of the names that the
// data folder keeps for its own files.
std::filesystem::path FreshTemporaryBeside(const std::filesystem::path& file, std::random_device& random) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    // Appended rather than joined with +, on which g++ 12 warns falsely (-Wrestrict) in Release.
    std::string name(1, '.');
    name += file.filename().string();
    name += suffix;
    return file.parent_path() / name;
}

std::string Failure(const char* step, int error) {
    return std::string(step) + ": " + std::strerror(error);
}

// An open temporary file, removed unless Keep() was called.
class Temporary {
public:
    Temporary(std::filesystem::path path, int descriptor) : _path(std::move(path)), _descriptor(descriptor) {}
    ~Temporary() {
        if (_descriptor >= 0) {
            ::close(_descriptor);
        }
        if (!_kept) {
            ::unlink(_path.c_str());
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    int Descriptor() const { return _descriptor; }
    // Closes the file; the errno of a failure (a network file system may report a full disk only
    // now), else 0.
    int Close() {
        const int result = ::close(std::exchange(_descriptor, -1));
        return result == 0 ? 0 : errno;
    }
    void Keep() { _kept = true; }

private:
    std::filesystem::path _path;
    int _descriptor;
    bool _kept = false;
};

// 0 when every byte was written, else the errno of the failure.
int WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return errno;
        }
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

// The rename lasts through a power cut once the folder that holds the name is synced.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// A device or a FIFO that is there already (/dev/stdout, /dev/null, a pipe to a reader) holds no
// file to tear: it is written as it is, never replaced by a file of that name.
bool IsAStream(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode));
}

std::optional<std::string> WriteToStream(const std::filesystem::path& file,
                                         std::span<const std::uint8_t> bytes) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return Failure("cannot open", errno);
    }
    const int error = WriteAll(descriptor, bytes);
    ::close(descriptor);
    return error == 0 ? std::nullopt : std::optional(Failure("cannot write", error));
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path file) : _file(std::move(file)) {}

AtomicFileWriter& AtomicFileWriter::Permissions(unsigned mode) {
    _mode = mode;
    return *this;
}

AtomicFileWriter& AtomicFileWriter::Through(std::filesystem::path temporary) {
    _temporary = std::move(temporary);
    return *this;
}

std::filesystem::path AtomicFileWriter::Destination() const {
    std::error_code error;
    if (!std::filesystem::is_symlink(_file, error)) {
        return _file;
    }
    std::filesystem::path resolved = std::filesystem::weakly_canonical(_file, error);
    return error ? _file : resolved;
}

std::optional<std::string> AtomicFileWriter::Write(std::string_view text) const {
    return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> AtomicFileWriter::Write(std::span<const std::uint8_t> bytes) const {
    if (IsAStream(_file)) {
        return WriteToStream(_file, bytes);
    }
    const std::filesystem::path destination = Destination();
    const auto mode = static_cast<mode_t>(_mode);
    std::optional<Temporary> temporary;
    if (_temporary) {
        const int descriptor =
            ::open(_temporary->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | NoFollow, mode);
        if (descriptor < 0) {
            return Failure("cannot create the temporary file", errno);
        }
        temporary.emplace(*_temporary, descriptor);
    } else {
        std::random_device random;
        for (int attempt = 0; !temporary; ++attempt) {
            std::filesystem::path path = FreshTemporaryBeside(destination, random);
            const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (descriptor >= 0) {
                temporary.emplace(std::move(path), descriptor);
            } else if (errno != EEXIST || attempt == 100) {
                return Failure("cannot create a temporary file beside it", errno);
            }
        }
    }
    if (const int error = WriteAll(temporary->Descriptor(), bytes); error != 0) {
        return Failure("cannot write", error);
    }
    if (::fsync(temporary->Descriptor()) != 0) {
        return Failure("cannot sync", errno);
    }
    if (const int error = temporary->Close(); error != 0) {
        return Failure("cannot close", error);
    }
    if (::rename(temporary->Path().c_str(), destination.c_str()) != 0) {
        return Failure("cannot rename the temporary file over it", errno);
    }
    temporary->Keep();
    SyncFolder(destination.parent_path());
    return std::nullopt;
}

} // namespace Platform
