#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

// Parses the text of a JSON asset. Raises AssetError naming the file for invalid JSON, for a
// member given twice in one object (which JSON readers would otherwise settle silently) and for
// arrays and objects nested more than 256 levels deep.
class JsonFile {
public:
    static nlohmann::json Parse(const std::string& text, const std::string& label);
};

} // namespace Platform
