// An Ogg Vorbis file as the asset loader reads it: its headers alone (the headless backend) and
// decoded or, when long, opened for streaming (a window's).
#include "Fuzz/Support/FuzzFolder.h"
#include "Fuzz/Support/LoadFuzzed.h"
#include "Fuzz/Support/QuietLog.h"
#include "Platform/Assets/AudioClip.h"

#include <cstddef>
#include <cstdint>

namespace {

const Fuzz::FuzzFolder& Folder() {
    static const Fuzz::FuzzFolder folder;
    return folder;
}

void LoadIn(Platform::AssetLoader::DecodeMode mode) {
    Platform::AssetLoader loader(Folder().Path(), mode);
    if (const auto clip = Fuzz::LoadFuzzed<Platform::AudioClip>(loader, "Fuzzed")) {
        Fuzz::Check(clip->Channels() > 0 && clip->SampleRate() > 0 && clip->Frames() >= 0,
                    "a clip without a usable format");
        Fuzz::Check(!clip->Decoded() ||
                        clip->Samples().size() == static_cast<std::size_t>(clip->Frames()) *
                                                      static_cast<std::size_t>(clip->Channels()),
                    "a decoded clip whose samples are not its frames");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Folder().Write("Fuzzed.ogg", {data, size});
    LoadIn(Platform::AssetLoader::DecodeMode::HeaderOnly);
    LoadIn(Platform::AssetLoader::DecodeMode::Full);
    return 0;
}
