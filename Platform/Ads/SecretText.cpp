#include "Platform/Ads/SecretText.h"

#include <cstddef>
#include <utility>

namespace Platform::Ads {

void WipeSecret(std::string& secret) {
    // Growing to the capacity never reallocates; it makes the whole buffer ours to overwrite.
    secret.resize(secret.capacity());
    volatile char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) {
        bytes[i] = '\0';
    }
    secret.clear();
}

std::string TakeSecret(std::string& holder) {
    std::string taken = std::move(holder);
    WipeSecret(holder);
    return taken;
}

} // namespace Platform::Ads
