#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace Platform {

// A fresh folder for one test, removed with everything in it afterwards. CTest runs test cases
// side by side, so each gets its own name.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "grove-device-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "Could not make a temporary folder from " << pattern;
        }
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Writes `text` to a file under the folder, making the folders on the way.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view text) const {
        const std::filesystem::path file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream output(file, std::ios::binary);
        output << text;
        return file;
    }

private:
    std::filesystem::path _path;
};

} // namespace Platform
