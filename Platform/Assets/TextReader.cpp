/*
 * Drops a leading byte-order mark, checks that the rest is well-formed UTF-8 and wraps it in a
 * TextAsset.
 */
#include "Platform/Assets/TextReader.h"

#include "Platform/Assets/AssetError.h"

namespace Platform {

std::size_t TextReader::FindInvalidUtf8(const std::string& text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The bounds test comes first, so a sequence cut off by the end of the text counts as invalid
    // at its lead byte.
    const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return i;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (!continuation(i + k)) {
                return i;
            }
            // Each continuation byte adds six bits: for C3 A9 the lead gives 3, and (3 << 6) |
            // 0x29 is 0xE9.
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Indexed by sequence length, the table gives the least value that needs so many bytes: C0
        // 80 decodes to 0, below 0x80, and is refused.
        if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return i;
        }
        i += length;
    }
    return std::string::npos;
}

std::shared_ptr<TextAsset> TextReader::Read(std::string contents, const std::string& label,
                                            std::string path) {
    std::size_t skipped = 0;
    if (contents.starts_with("\xEF\xBB\xBF")) {
        skipped = 3;
        contents.erase(0, skipped);
    }
    const std::size_t bad = FindInvalidUtf8(contents);
    if (bad != std::string::npos) {
        // The offset counts from the file's start: index 5 after a dropped mark is reported as
        // byte 8.
        throw AssetError(label + ": not UTF-8 text (byte " + std::to_string(bad + skipped) + ")");
    }
    return std::make_shared<TextAsset>(std::move(path), std::move(contents));
}

} // namespace Platform
