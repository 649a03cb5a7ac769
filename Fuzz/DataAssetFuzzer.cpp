// A data asset (".json": tree data, meshes, materials, render textures) as the asset loader reads
// it, set-up hook included, among the game's own assets and with the game's types.
#include "Fuzz/Support/FuzzAssets.h"
#include "Fuzz/Support/LoadFuzzed.h"
#include "Fuzz/Support/QuietLog.h"
#include "Platform/Assets/DataAsset.h"

#include <cstddef>
#include <cstdint>

namespace {

const Fuzz::FuzzAssets& Assets() {
    static const Fuzz::FuzzAssets assets;
    return assets;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    Assets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Assets().Write("Fuzzed.json", {data, size});
    const auto loader = Assets().NewLoader();
    Fuzz::LoadFuzzed<Platform::DataAsset>(*loader, "Fuzzed");
    return 0;
}
