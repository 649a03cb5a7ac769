/*
 * Fills a temporary folder with the assets once, then hands out loaders that all share one
 * component registry.
 */
#include "Fuzz/Support/FuzzAssets.h"

#include "App/MainScene.h"

namespace Fuzz {

// The initialisers rely on _folder being declared before _root, whose path is built from it.
FuzzAssets::FuzzAssets()
    : _root(_folder.Path() / "Assets"), _registry(std::make_shared<Platform::ComponentRegistry>()) {
    std::filesystem::copy(GROVE_FUZZ_ASSETS, _root, std::filesystem::copy_options::recursive);
    MainScene::RegisterTypes(*_registry);
}

void FuzzAssets::Write(const std::string& fileName, std::span<const std::uint8_t> bytes) const {
    _folder.Write("Assets/" + fileName, bytes);
}

std::unique_ptr<Platform::AssetLoader> FuzzAssets::NewLoader() const {
    return std::make_unique<Platform::AssetLoader>(_root, _registry,
                                                   Platform::AssetLoader::DecodeMode::HeaderOnly);
}

} // namespace Fuzz
