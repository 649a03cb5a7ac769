#pragma once

#include "Platform/Device/DownloadOffer.h"

namespace Platform {

// The browser's downloads: the bytes become a Blob, and a click on an <a download> link to it asks
// the browser to save it under the file's name (where it asks, and whether, is the browser's).
class WebDownloads final : public DownloadOffer {
public:
    void Offer(const std::string& fileName, std::string_view mimeType,
               std::span<const std::uint8_t> bytes) override;
};

} // namespace Platform
