#pragma once

#include <optional>
#include <string>

namespace Platform {

// Text handed from JavaScript without the module's malloc: `call(buffer, size)` writes the text as
// UTF-8 into the buffer when it fits and returns the bytes it needs with the closing NUL, or a
// negative number when there is no text. Each call reads the text anew, so a buffer too small is
// grown and the whole call repeated: the text read is always one whole value.
class JsText {
public:
    template <class Call>
    static std::optional<std::string> Read(Call call) {
        std::string buffer(256, '\0');
        for (;;) {
            const int needed = call(buffer.data(), static_cast<int>(buffer.size()));
            if (needed < 0) {
                return std::nullopt;
            }
            if (needed <= static_cast<int>(buffer.size())) {
                buffer.resize(needed > 0 ? static_cast<std::size_t>(needed) - 1 : 0);
                return buffer;
            }
            buffer.assign(static_cast<std::size_t>(needed), '\0');
        }
    }
};

} // namespace Platform
