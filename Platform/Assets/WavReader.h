#pragma once

#include "Platform/Assets/AudioClip.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Platform {

// Makes an AudioClip of a ".wav" file: RIFF/WAVE with integer PCM of 8, 16, 24 or 32 bits or IEEE
// float of 32 or 64 bits (plain or WAVE_FORMAT_EXTENSIBLE), any number of channels. Without
// decoding only the chunk headers are read. Samples become 16-bit. Raises AssetError naming the
// file for anything else.
class WavReader {
public:
    static std::shared_ptr<AudioClip> Read(const std::filesystem::path& file, const std::string& label,
                                           std::string path, bool decode);
};

} // namespace Platform
