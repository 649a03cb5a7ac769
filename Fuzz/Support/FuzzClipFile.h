#pragma once

// A sound file as the asset loader reads it: its headers alone (the headless backend) and decoded
// or, when long, opened for streaming (a window's). The OGG and WAV harnesses differ only in the
// file's name.
#include "Fuzz/Support/FuzzFolder.h"
#include "Fuzz/Support/LoadFuzzed.h"
#include "Platform/Assets/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

inline const FuzzFolder& ClipFolder() {
    static const FuzzFolder folder;
    return folder;
}

inline void LoadClipIn(Platform::AssetLoader::DecodeMode mode) {
    Platform::AssetLoader loader(ClipFolder().Path(), mode);
    if (const auto clip = LoadFuzzed<Platform::AudioClip>(loader, "Fuzzed")) {
        Check(clip->Channels() > 0 && clip->SampleRate() > 0 && clip->Frames() >= 0,
              "a clip without a usable format");
        Check(!clip->Decoded() || clip->Samples().size() == static_cast<std::size_t>(clip->Frames()) *
                                                                static_cast<std::size_t>(clip->Channels()),
              "a decoded clip whose samples are not its frames");
    }
}

// `name` is "Fuzzed.ogg" or "Fuzzed.wav": the loader reads a sound by its extension.
inline void FuzzClipFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    ClipFolder().Write(name, {data, size});
    LoadClipIn(Platform::AssetLoader::DecodeMode::HeaderOnly);
    LoadClipIn(Platform::AssetLoader::DecodeMode::Full);
}

} // namespace Fuzz
