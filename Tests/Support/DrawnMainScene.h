#pragma once

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Ui/GlRenderer.h"
#include "Tests/Support/OffscreenGlContext.h"

#include <memory>
#include <string>
#include <vector>

namespace GroveTests {

// The game's own main scene, as the window shows it: a later run of a saved board (the lesson done),
// every asset decoded, stepped on the headless backend and drawn by the GL renderer on an offscreen
// context of a phone's window. What the main scene's picture test compares and its benchmark times.
class DrawnMainScene {
public:
    static constexpr glm::ivec2 WindowSize{540, 960};

    // `board`: 25 levels, -1 for an empty slot.
    explicit DrawnMainScene(const std::vector<int>& board);
    DrawnMainScene(const DrawnMainScene&) = delete;
    DrawnMainScene& operator=(const DrawnMainScene&) = delete;

    Platform::Scene& Scene() { return _player.Scene(); }
    int Step(int frames) { return _player.Step(frames); }
    void Draw() { _renderer->Render(_player.Scene(), WindowSize); }
    Platform::Texture2D Window() const { return _renderer->ReadWindow(WindowSize); }
    const Platform::GlRenderer& Renderer() const { return *_renderer; }
    Platform::GlRenderer& Renderer() { return *_renderer; }

private:
    OffscreenGlContext _context;
    std::unique_ptr<Platform::PreferenceStore> _store;
    std::unique_ptr<Platform::AssetLoader> _assets;
    Platform::HeadlessPlayer _player;
    std::unique_ptr<Platform::GlRenderer> _renderer;
};

} // namespace GroveTests
