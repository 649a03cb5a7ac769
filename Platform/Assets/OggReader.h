#pragma once

#include "Platform/Assets/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// Makes an AudioClip of an ".ogg" file (Ogg Vorbis, first logical stream). Without decoding it reads
// the Vorbis identification header (channels, rate) and the granule position of the stream's last
// page (its length in frames); decoding goes through stb_vorbis. Raises AssetError naming the file
// for anything that is not a usable Ogg Vorbis stream.
class OggReader {
public:
    // Longer clips (music) are streamed when decoding: decoded whole, a few minutes of stereo would
    // take tens of megabytes and a long stall at load.
    static constexpr double StreamThreshold = 10.0;

    // With `decode`, a clip longer than `streamLongerThan` seconds keeps the file's bytes instead
    // of samples (AudioClip::Streamed).
    static std::shared_ptr<AudioClip> Read(const std::filesystem::path& file, const std::string& label,
                                           std::string path, bool decode,
                                           double streamLongerThan = StreamThreshold);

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

private:
    static std::shared_ptr<AudioClip> Streamed(std::vector<std::uint8_t> bytes, const Identification& id,
                                               std::int64_t frames, const std::string& label,
                                               std::string path);
};

} // namespace Platform
