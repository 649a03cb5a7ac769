// A template (".prefab.json") as the asset loader reads it, among the game's own assets and with the
// game's components.
#include "Fuzz/Support/FuzzAssets.h"
#include "Fuzz/Support/LoadFuzzed.h"
#include "Fuzz/Support/QuietLog.h"
#include "Platform/Assets/Template.h"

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
    Assets().Write("Fuzzed.prefab.json", {data, size});
    const auto loader = Assets().NewLoader();
    Fuzz::LoadFuzzed<Platform::Template>(*loader, "Fuzzed");
    return 0;
}
