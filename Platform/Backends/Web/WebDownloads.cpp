#include "Platform/Backends/Web/WebDownloads.h"

#include "Platform/Core/GameError.h"

#include <array>
#include <emscripten/emscripten.h>

// clang-format off
// Returns 1 once the link is clicked; else 0, with the browser's reason in `out` (cut to fit). Not
// read again with a larger buffer, as other texts are: a second call would be a second offer. The bytes are copied out of the module's memory
// before it returns, so the caller's buffer may go at once. The link's URL is revoked a minute
// later, not at once: some browsers read the Blob only after the click's handler returns.
EM_JS(int, grove_offer_download,
      (const char* name, int nameBytes, const char* type, int typeBytes, const unsigned char* bytes,
       int size, char* out, int outSize), {
    try {
        var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: UTF8ToString(type, typeBytes)});
        var url = URL.createObjectURL(blob);
        var link = document.createElement("a");
        link.href = url;
        link.download = UTF8ToString(name, nameBytes);
        link.style.display = "none";
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        return 1;
    } catch (e) {
        var reason = (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e));
        stringToUTF8(reason, out, outSize);
        return 0;
    }
});
// clang-format on

namespace Platform {

void WebDownloads::Offer(const std::string& fileName, std::string_view mimeType,
                         std::span<const std::uint8_t> bytes) {
    std::array<char, 256> reason{};
    if (grove_offer_download(fileName.data(), static_cast<int>(fileName.size()), mimeType.data(),
                             static_cast<int>(mimeType.size()), bytes.data(), static_cast<int>(bytes.size()),
                             reason.data(), static_cast<int>(reason.size())) == 0) {
        throw GameError("the browser did not offer " + fileName + " as a download: " + reason.data());
    }
}

} // namespace Platform
