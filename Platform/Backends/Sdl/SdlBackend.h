#pragma once

#include "Platform/Backends/Sdl/SdlBackendOptions.h"
#include "Platform/Backends/Sdl/SdlGlWindow.h"
#include "Platform/Backends/Sdl/SdlPointerInput.h"
#include "Platform/Core/Backend.h"
#include "Platform/Render/FrameSource.h"

#include <glm/vec2.hpp>
#include <memory>
#include <optional>

union SDL_Event;

namespace Platform {

class GlRenderer;
class OpenAlAudioDevice;
class Screen;

// The native platform through SDL2: a resizable window with a GL ES 3.0 context drawn by the
// GlRenderer, the mouse and touch as the game's pointer, the window's life cycle, OpenAL sound, and
// frames paced to the target frame rate that last their real time.
//
// F11 toggles full screen (the desktop's resolution); the game's own wish for full screen switches
// the window only where the options say so (a phone's, not a desktop's). Minimising pauses the game and
// restoring resumes it; losing the focus alone does not. Closing the window quits. A phone's "going to the
// background", "back in the foreground" and "terminating" are handled in SDL's event filter as
// they arrive, through the host, since the system may give the app no more time afterwards.
//
// Ctrl+C and the other quit signals stay with Platform::QuitSignals: SDL installs no handlers.
class SdlBackend : public Backend, private FrameSource {
public:
    // Raises GameError naming what is missing when there is no video driver, no GL ES library, no
    // window with GL ES or no GL ES 3.0 context.
    explicit SdlBackend(const SdlBackendOptions& options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void Connect(Scene& scene, LifeCycleListener& listener) override;
    void Disconnect() override;
    void PollEvents(std::vector<PlatformEvent>& events) override;
    void Render(Scene& scene) override;
    // Swaps the window and returns the real time since the last frame ended, at most the longest
    // frame of the options.
    double EndFrame() override;
    double NominalFrameDuration() const override { return _options.FrameSeconds; }
    bool Paced() const override { return true; }
    // Null when the system has no sound output.
    AudioDevice* Audio() override;
    CameraRenderer* OnDemandRenderer() override;
    FrameSource* Frames() override { return this; }
    // Draws the scene once more and reads the window before any swap: the back buffer is gone
    // after one.
    Texture2D LastFrame(Scene& scene) override;

    // The window's size in points and its drawable's in pixels (larger on a high-DPI screen).
    glm::ivec2 WindowPoints() const;
    glm::ivec2 DrawableSize() const;
    bool FullScreen() const;
    void SetFullScreen(bool fullScreen);
    const SdlGlWindow& Window() const { return _window; }
    GlRenderer& Renderer() { return *_renderer; }
    long FramesDrawn() const { return _framesDrawn; }

private:
    static int FilterEvent(void* backend, SDL_Event* event);
    bool ActOnAppEvent(const SDL_Event& event);
    void Handle(const SDL_Event& event, std::vector<PlatformEvent>& events);
    void HandleWindowEvent(const SDL_Event& event, std::vector<PlatformEvent>& events);
    // F11 switches full screen here; Escape, the phone's back key and F12 go to the scene.
    void HandleKey(const SDL_Event& event, std::vector<PlatformEvent>& events);
    void FollowDrawableSize();
    void FollowFullScreenWish(const Screen& screen);
    void Quit(std::vector<PlatformEvent>& events);

    SdlBackendOptions _options;
    SdlGlWindow _window;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<OpenAlAudioDevice> _audio;
    SdlPointerInput _pointer;
    Scene* _scene = nullptr;
    LifeCycleListener* _listener = nullptr;
    std::optional<WallClock::TimePoint> _frameStart;
    std::optional<bool> _fullScreenWish;
    long _framesDrawn = 0;
    bool _quitSent = false;
};

} // namespace Platform
