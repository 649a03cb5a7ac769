/*
 * Reads asset files from disk, whole or in part, and turns failures into errors that carry the
 * asset's label. Text and whole-file reads both end in ReadRange, which measures the file through
 * Size, allocates just what the file can supply and then reads it in one go.
 */
#include "Platform/Assets/AssetFile.h"

#include "Platform/Assets/AssetError.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace Platform {

namespace {

[[noreturn]] void CannotRead(const std::string& label) {
    throw AssetError(label + ": the file cannot be read");
}

} // namespace

std::uint64_t AssetFile::Size(const std::filesystem::path& file, const std::string& label) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        CannotRead(label);
    }
    return size;
}

std::vector<std::uint8_t> AssetFile::ReadRange(const std::filesystem::path& file, const std::string& label,
                                               std::uint64_t offset, std::uint64_t count) {
    const std::uint64_t size = Size(file, label);
    // Bytes left after the offset, or zero at or past the end, where the unsigned subtraction
    // would wrap. With a size of 100, an offset of 90 and a count of 20, the result holds 10
    // bytes.
    const std::uint64_t available = offset < size ? size - offset : 0;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(count, available)));
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        CannotRead(label);
    }
    stream.seekg(static_cast<std::streamoff>(offset));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank since it was measured gives fewer bytes; the load then fails rather than
    // returning a buffer with a zero-filled tail.
    if (static_cast<std::size_t>(stream.gcount()) != bytes.size()) {
        CannotRead(label);
    }
    return bytes;
}

std::vector<std::uint8_t> AssetFile::ReadBytes(const std::filesystem::path& file, const std::string& label) {
    // ReadRange stops at the end of the file, which it measures itself.
    return ReadRange(file, label, 0, std::numeric_limits<std::uint64_t>::max());
}

std::string AssetFile::ReadText(const std::filesystem::path& file, const std::string& label) {
    const std::vector<std::uint8_t> bytes = ReadBytes(file, label);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace Platform
