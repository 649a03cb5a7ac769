#pragma once

#include "Fuzz/Support/FuzzCheck.h"
#include "Platform/Assets/AssetLoader.h"

#include <memory>
#include <string_view>

namespace Fuzz {

// The fuzzed file's asset at `path`, loaded as the game loads it: an asset, or nothing with the
// reason in LastError. Any exception that leaves the loader is a fault: the game would not survive it.
template <class T>
std::shared_ptr<T> LoadFuzzed(Platform::AssetLoader& loader, std::string_view path) {
    std::shared_ptr<T> asset = loader.template Load<T>(path);
    Check((asset != nullptr) != !loader.LastError().empty(),
          "a load that neither gives an asset nor says why");
    return asset;
}

} // namespace Fuzz
