#pragma once

#include "Fuzz/Support/FuzzFolder.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Fuzz {

// A copy of the game's assets with the game's types registered, so that a fuzzed template or data
// asset can name real ones ("@Prefabs/Gold") and its components and fields are the game's own. The
// fuzzed file sits among them; each input is read by a loader of its own, which caches nothing of the
// last one.
class FuzzAssets {
public:
    FuzzAssets();

    // Puts the input at `fileName` in the asset folder, over the last one.
    void Write(const std::string& fileName, std::span<const std::uint8_t> bytes) const;
    // A loader that has read nothing yet. Pictures and sounds are read to their headers only: a
    // fuzzed file that names them is about the file, not about them.
    std::unique_ptr<Platform::AssetLoader> NewLoader() const;

private:
    FuzzFolder _folder;
    std::filesystem::path _root;
    std::shared_ptr<Platform::ComponentRegistry> _registry;
};

} // namespace Fuzz
