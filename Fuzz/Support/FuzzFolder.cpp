/*
 * Owns a uniquely named temporary folder from construction to destruction. A failure to create it
 * throws, a failed write aborts the process, and a failed removal at the end is ignored.
 */
#include "Fuzz/Support/FuzzFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace Fuzz {

FuzzFolder::FuzzFolder() {
    // mkdtemp replaces the six X characters in place, so the string must be writable and
    // afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "grove-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    }
    _path = pattern;
}

FuzzFolder::~FuzzFolder() {
    // The overload taking an error code reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path FuzzFolder::Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const std::filesystem::path file = _path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, which flushes, so a failed open, write or flush all show here.
    if (!out) {
        // A harness that cannot hand the reader its input would fuzz nothing: stop at once.
        std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
    return file;
}

void FuzzFolder::Empty() const {
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(_path)) {
        std::filesystem::remove_all(entry.path());
    }
}

} // namespace Fuzz
