/*
 * Decodes UTF-8 strictly, one sequence at a time: the lead byte gives the length, the continuation
 * bytes add six bits each, and the result is checked against the range for that length.
 */
#include "Platform/Ui/Utf8.h"

namespace Platform::Ui {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence that `lead` starts and the bits it carries; 0 for a byte that starts none.
int SequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms; leads above 0xF4
    // would pass 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        bits = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        bits = lead & 0x0F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

bool InRangeFor(char32_t codepoint, int length) {
    // Indexed by sequence length, with index 0 unused. E0 80 80 decodes to 0, below the 0x800 that
    // three bytes need, and is refused.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = codepoint >= 0xD800 && codepoint <= 0xDFFF;
    return codepoint >= smallest[length] && codepoint <= 0x10FFFF && !surrogate;
}

} // namespace

void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t codepoint = 0;
        const int length = SequenceLength(static_cast<unsigned char>(text[i]), codepoint);
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = IsContinuation(byte);
            codepoint = (codepoint << 6) | (byte & 0x3F);
        }
        if (valid && InRangeFor(codepoint, length)) {
            out.push_back(codepoint);
            i += static_cast<std::size_t>(length);
        } else {
            out.push_back(Replacement);
            // Steps over one byte only, so E2 82 41 gives two replacements and still keeps the A.
            ++i;
        }
    }
}

} // namespace Platform::Ui
