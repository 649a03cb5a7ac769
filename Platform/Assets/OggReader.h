#pragma once

#include "Platform/Assets/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Platform {

// Makes an AudioClip of an ".ogg" file (Ogg Vorbis, first logical stream). Without decoding it reads
// the Vorbis identification header (channels, rate) and the granule position of the stream's last
// page (its length in frames); decoding goes through stb_vorbis. Raises AssetError naming the file
// for anything that is not a usable Ogg Vorbis stream.
class OggReader {
public:
    static std::shared_ptr<AudioClip> Read(const std::filesystem::path& file, const std::string& label,
                                           std::string path, bool decode);

    struct Identification {
        int Channels;
        int SampleRate;
        std::uint32_t Serial;
    };
    // From the first bytes of the file (its first page).
    static Identification ReadIdentification(std::span<const std::uint8_t> bytes, const std::string& label);
    // The frames of the stream: the granule position of its last page found in `bytes` (the end of
    // the file), or -1 when there is none.
    static std::int64_t LastGranule(std::span<const std::uint8_t> bytes, std::uint32_t serial);
};

} // namespace Platform
