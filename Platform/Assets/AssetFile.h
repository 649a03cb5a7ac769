#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

// Reads asset files; every failure raises AssetError naming the file by its label (its path under
// the asset folder, with extension).
class AssetFile {
public:
    static std::string ReadText(const std::filesystem::path& file, const std::string& label);
    static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file, const std::string& label);
    // Up to `count` bytes from `offset`; fewer at the end of the file.
    static std::vector<std::uint8_t> ReadRange(const std::filesystem::path& file, const std::string& label,
                                               std::uint64_t offset, std::uint64_t count);
    static std::uint64_t Size(const std::filesystem::path& file, const std::string& label);
};

} // namespace Platform
