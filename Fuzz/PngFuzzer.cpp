// A PNG file as the asset loader reads it: its header alone (the headless backend) and decoded (a
// window's).
#include "Fuzz/Support/FuzzFolder.h"
#include "Fuzz/Support/LoadFuzzed.h"
#include "Fuzz/Support/QuietLog.h"
#include "Platform/Assets/Sprite.h"

#include <cstddef>
#include <cstdint>

namespace {

// Puts each input in one temporary file and loads it twice, each time through a new loader, so
// that the full decode cannot reuse what the header-only load kept. The folder is made on first
// use, lasts until exit, and every input overwrites the same file in it.
const Fuzz::FuzzFolder& Folder() {
    static const Fuzz::FuzzFolder folder;
    return folder;
}

void LoadIn(Platform::AssetLoader::DecodeMode mode) {
    Platform::AssetLoader loader(Folder().Path(), mode);
    if (const auto sprite = Fuzz::LoadFuzzed<Platform::Sprite>(loader, "Fuzzed")) {
        Fuzz::Check(sprite->Width() > 0 && sprite->Height() > 0, "a sprite without a size");
        // Four bytes a pixel: a 3 by 2 sprite must hold 24. A header-only load is exempt from
        // this.
        Fuzz::Check(mode == Platform::AssetLoader::DecodeMode::HeaderOnly ||
                        sprite->Pixels().size() == static_cast<std::size_t>(sprite->Width()) *
                                                       static_cast<std::size_t>(sprite->Height()) * 4,
                    "a decoded sprite whose pixels do not fill its size");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Folder().Write("Fuzzed.png", {data, size});
    LoadIn(Platform::AssetLoader::DecodeMode::HeaderOnly);
    LoadIn(Platform::AssetLoader::DecodeMode::Full);
    return 0;
}
