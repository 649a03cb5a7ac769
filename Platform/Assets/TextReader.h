#pragma once

#include "Platform/Assets/TextAsset.h"

#include <memory>
#include <string>

namespace Platform {

// Makes a TextAsset of a ".txt" file's contents. The text must be UTF-8 (a leading byte-order mark
// is dropped); anything else raises AssetError with the offset of the first bad byte.
class TextReader {
public:
    static std::shared_ptr<TextAsset> Read(std::string contents, const std::string& label, std::string path);

    // The offset of the first byte that does not belong to well-formed UTF-8, or npos.
    static std::size_t FindInvalidUtf8(const std::string& text);
};

} // namespace Platform
