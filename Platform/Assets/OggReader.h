#pragma once

#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/OggVorbisHeaders.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Makes an AudioClip of an ".ogg" file (Ogg Vorbis, first logical stream). In both modes it checks
// the pages and headers that carry the Vorbis headers (OggVorbisHeaders) and reads the channels, the
// rate and the granule position of the stream's last page (its length in frames); decoding goes
// through stb_vorbis. Raises AssetError naming the file for anything that is not a usable Ogg Vorbis
// stream.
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

private:
    static std::shared_ptr<AudioClip> Streamed(std::vector<std::uint8_t> bytes,
                                               const OggVorbisHeaders::Result& headers, std::int64_t frames,
                                               const std::string& label, std::string path);
};

} // namespace Platform
