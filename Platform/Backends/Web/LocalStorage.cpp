#include "Platform/Backends/Web/LocalStorage.h"

#include "Platform/Backends/Web/JsText.h"
#include "Platform/Core/GameError.h"

#include <emscripten/emscripten.h>
#include <string>

// clang-format off
// Returns the bytes needed with the NUL, -1 for no value, -2 when the storage refused the page.
EM_JS(int, grove_local_storage_get, (const char* key, int keyBytes, char* out, int size), {
    var value;
    try {
        value = window.localStorage.getItem(UTF8ToString(key, keyBytes));
    } catch (e) {
        return -2;
    }
    if (value === null) return -1;
    var needed = lengthBytesUTF8(value) + 1;
    if (needed <= size) stringToUTF8(value, out, size);
    return needed;
});

// Returns 0 once stored; else the bytes that the browser's reason needs with the NUL, the reason
// written into `out` where it fits.
EM_JS(int, grove_local_storage_set,
      (const char* key, int keyBytes, const char* value, int valueBytes, char* out, int size), {
    try {
        window.localStorage.setItem(UTF8ToString(key, keyBytes), UTF8ToString(value, valueBytes));
        return 0;
    } catch (e) {
        var reason = (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e));
        var needed = lengthBytesUTF8(reason) + 1;
        if (needed <= size) stringToUTF8(reason, out, size);
        return needed;
    }
});

EM_JS(void, grove_local_storage_remove, (const char* key, int keyBytes), {
    try {
        window.localStorage.removeItem(UTF8ToString(key, keyBytes));
    } catch (e) {
    }
});
// clang-format on

namespace Platform {

std::optional<std::string> LocalStorage::GetItem(std::string_view key) const {
    bool refused = false;
    std::optional<std::string> value = JsText::Read([&](char* out, int size) {
        const int needed = grove_local_storage_get(key.data(), static_cast<int>(key.size()), out, size);
        refused = needed == -2;
        return needed;
    });
    if (refused) {
        throw GameError(
            "The browser does not let this page use its storage, so the game cannot keep progress");
    }
    return value;
}

std::optional<std::string> LocalStorage::SetItem(std::string_view key, std::string_view value) {
    // A reason longer than the buffer makes the write run again: the answer of the last one counts.
    std::optional<std::string> reason = JsText::Read([&](char* out, int size) {
        const int needed = grove_local_storage_set(key.data(), static_cast<int>(key.size()), value.data(),
                                                   static_cast<int>(value.size()), out, size);
        return needed == 0 ? -1 : needed;
    });
    if (reason && reason->empty()) {
        return std::string("the browser refused to store the value");
    }
    return reason;
}

void LocalStorage::RemoveItem(std::string_view key) {
    grove_local_storage_remove(key.data(), static_cast<int>(key.size()));
}

} // namespace Platform
