#pragma once

#include <string>
#include <string_view>

namespace Platform::Ui {

// The codepoints of UTF-8 text; a byte that starts no valid sequence (a stray continuation, an
// overlong form, a surrogate, a cut-off sequence) becomes one U+FFFD, as renderers show it.
void DecodeUtf8(std::string_view text, std::u32string& out);

} // namespace Platform::Ui
