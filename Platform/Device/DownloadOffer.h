#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

// Where a file the game makes for the player goes when there is no desktop to write it to: a
// browser offers it as a download. A backend that keeps files on the machine gives none, and the
// game writes into the desktop folder instead.
class DownloadOffer {
public:
    virtual ~DownloadOffer() = default;

    // Hands the player `bytes` under `fileName` (a bare name, no folder). Raises GameError when the
    // platform refuses it.
    virtual void Offer(const std::string& fileName, std::string_view mimeType,
                       std::span<const std::uint8_t> bytes) = 0;
};

} // namespace Platform
