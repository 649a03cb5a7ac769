#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Fuzz {

// A folder of this process's own under the temporary folder, for readers that take a file rather
// than bytes; removed with everything in it when the fuzzer exits. Each fuzzer process (libFuzzer's
// -jobs make several) has its own, so that they never read each other's inputs.
class FuzzFolder {
public:
    FuzzFolder();
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Writes `bytes` to `name` inside the folder (replacing what was there); the file's path.
    std::filesystem::path Write(const std::string& name, std::span<const std::uint8_t> bytes) const;
    // Removes everything in the folder, so that an input finds nothing the last one left.
    void Empty() const;

private:
    std::filesystem::path _path;
};

} // namespace Fuzz
