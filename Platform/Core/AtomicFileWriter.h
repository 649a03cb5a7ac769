#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

// Writes a whole file so that nobody ever finds a part of it: the bytes go to a temporary file
// beside it, which is synced and then renamed over it. A write that fails (a full disk) removes the
// temporary file and leaves what was there before, or nothing; a killed process leaves at most a
// temporary file, never a truncated one. A link at the file's place is followed: the file it names
// is replaced, as writing through the link would. A device or a FIFO at its place (/dev/stdout, a
// pipe) is written as it is, never replaced.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path file);

    // The permissions of the new file, less the process's umask (0644 unless set). The new file
    // replaces the old one, so the old one's permissions are not kept.
    AtomicFileWriter& Permissions(unsigned mode);
    // Writes through this one temporary name, replacing what a killed write left there: for a
    // writer that alone writes its folder (it holds the folder's lock). Without it each write takes
    // a fresh hidden name, so that two writers of one file never mix their bytes.
    AtomicFileWriter& Through(std::filesystem::path temporary);

    // Why the file could not be written ("cannot write: No space left on device"), else nothing.
    [[nodiscard]] std::optional<std::string> Write(std::span<const std::uint8_t> bytes) const;
    [[nodiscard]] std::optional<std::string> Write(std::string_view text) const;

    // The file that a write replaces: the one given, or the file that a link there names.
    std::filesystem::path Destination() const;

private:
    std::filesystem::path _file;
    std::optional<std::filesystem::path> _temporary;
    unsigned _mode = 0644;
};

} // namespace Platform
