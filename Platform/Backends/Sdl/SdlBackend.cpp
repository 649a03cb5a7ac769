#include "Platform/Backends/Sdl/SdlBackend.h"

#include "Platform/Audio/OpenAlAudioDevice.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/LifeCycleListener.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Ui/GlRenderer.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>

namespace Platform {

namespace {

// A frame always moves game time on, however coarse the clock.
constexpr double ShortestFrameSeconds = 1e-6;

// The full look on a GPU; on a GL that draws on the CPU the lighter frame, said once in the log.
int SamplesFor(const SdlBackendOptions& options, const SdlGlWindow& window) {
    if (!window.DrawsInSoftware()) {
        return options.Samples;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    Log::Info("The GL draws in software (" + window.RendererName() + "): the scene picture with " +
              std::to_string(options.SoftwareSamples) + " samples instead of " +
              std::to_string(options.Samples) +
              (threads != nullptr ? std::string(", LP_NUM_THREADS=") + threads : std::string()));
    return options.SoftwareSamples;
}

} // namespace

SdlBackend::SdlBackend(const SdlBackendOptions& options)
    : _options(options), _window(options.WindowSize, options.SoftwareRasteriserThreads),
      _renderer(std::make_unique<GlRenderer>(GlRenderer::Settings{.Samples = SamplesFor(options, _window)})),
      _audio(OpenAlAudioDevice::Open()) {
    SDL_SetEventFilter(&SdlBackend::FilterEvent, this);
}

SdlBackend::~SdlBackend() {
    SDL_EventFilter filter = nullptr;
    void* owner = nullptr;
    if (SDL_GetEventFilter(&filter, &owner) == SDL_TRUE && owner == this) {
        SDL_SetEventFilter(nullptr, nullptr);
    }
}

void SdlBackend::Connect(Scene& scene, LifeCycleListener& listener) {
    _scene = &scene;
    _listener = &listener;
    // The first frame's updates already see the window's real size.
    FollowDrawableSize();
}

void SdlBackend::Disconnect() {
    _scene = nullptr;
    _listener = nullptr;
}

AudioDevice* SdlBackend::Audio() {
    return _audio.get();
}

CameraRenderer* SdlBackend::OnDemandRenderer() {
    return _renderer.get();
}

// Runs where the event is pushed, before it is queued: on a phone the system may stop the app right
// after "going to the background" returns, so the pause and its save cannot wait for a frame.
// Returns 0 for the events it acted on, which then never reach the queue and are not handled twice.
// On the desktop SDL raises these within PollEvents, on the game's thread; a phone's port raises them
// on the system's thread and must keep the frame loop still meanwhile.
int SdlBackend::FilterEvent(void* backend, SDL_Event* event) {
    // SDL calls this from C while it holds its event lock: nothing may unwind through it.
    try {
        return static_cast<SdlBackend*>(backend)->ActOnAppEvent(*event) ? 0 : 1;
    } catch (const std::exception& error) {
        Log::Error(std::string("A life-cycle event of the system could not be handled: ") + error.what());
    } catch (...) {
        Log::Error("A life-cycle event of the system could not be handled");
    }
    return 0;
}

bool SdlBackend::ActOnAppEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
        if (_listener != nullptr) {
            _listener->PauseNow();
        }
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        if (_listener != nullptr) {
            _listener->ResumeNow();
        }
        // The time in the background is no frame of the game's.
        _frameStart.reset();
        return true;
    case SDL_APP_TERMINATING:
        if (_listener != nullptr) {
            _listener->QuitNow();
        }
        return true;
    default:
        return false;
    }
}

void SdlBackend::PollEvents(std::vector<PlatformEvent>& events) {
    if (!_frameStart) {
        _frameStart = _options.Clock.Now();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event, events);
    }
    FollowDrawableSize();
}

void SdlBackend::Handle(const SDL_Event& event, std::vector<PlatformEvent>& events) {
    switch (event.type) {
    case SDL_QUIT:
        Quit(events);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event, events);
        break;
    case SDL_KEYDOWN:
        HandleKey(event, events);
        break;
    default:
        if (_scene != nullptr && _scene->HasScreen()) {
            const Screen& screen = _scene->Screen();
            _pointer.Take(event,
                          SdlPointerMapping(WindowPoints(), DrawableSize(),
                                            {screen.RenderWidth(), screen.RenderHeight()}),
                          events);
        }
        break;
    }
}

void SdlBackend::HandleKey(const SDL_Event& event, std::vector<PlatformEvent>& events) {
    const SDL_KeyboardEvent& key = event.key;
    if (key.repeat != 0) {
        return;
    }
    switch (key.keysym.sym) {
    case SDLK_F11:
        SetFullScreen(!FullScreen());
        break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        events.push_back({.Type = PlatformEvent::Kind::KeyDown, .Key = Key::Back});
        break;
    case SDLK_F12:
        events.push_back({.Type = PlatformEvent::Kind::KeyDown, .Key = Key::Screenshot});
        break;
    default:
        break;
    }
}

void SdlBackend::HandleWindowEvent(const SDL_Event& event, std::vector<PlatformEvent>& events) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        // A press that the player can no longer see is let go, so no widget stays held while paused.
        _pointer.Release(events);
        events.push_back({PlatformEvent::Kind::Pause});
        break;
    case SDL_WINDOWEVENT_RESTORED:
        events.push_back({PlatformEvent::Kind::Resume});
        _frameStart = _options.Clock.Now();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Quit(events);
        break;
    default:
        break;
    }
}

void SdlBackend::Quit(std::vector<PlatformEvent>& events) {
    // Closing the last window also sends SDL_QUIT: one quit is enough.
    if (!_quitSent) {
        _quitSent = true;
        events.push_back({PlatformEvent::Kind::Quit});
    }
}

void SdlBackend::FollowDrawableSize() {
    if (_scene == nullptr || !_scene->HasScreen()) {
        return;
    }
    const glm::ivec2 size = DrawableSize();
    Screen& screen = _scene->Screen();
    // A minimised window has no pixels; the game keeps the last real size.
    if (size.x <= 0 || size.y <= 0 || (size.x == screen.Width() && size.y == screen.Height())) {
        return;
    }
    screen.SetSize(std::min(size.x, Screen::MaxDimension), std::min(size.y, Screen::MaxDimension));
}

// The game asks for full screen through Screen::SetResolution, where the options let it; F11
// switches it in between.
void SdlBackend::FollowFullScreenWish(const Screen& screen) {
    if (!_options.GameSwitchesFullScreen) {
        return;
    }
    if (_fullScreenWish != screen.FullScreen()) {
        // A window starts as a window: only a wish for full screen, or a change of one, switches.
        if (_fullScreenWish || screen.FullScreen()) {
            SetFullScreen(screen.FullScreen());
        }
        _fullScreenWish = screen.FullScreen();
    }
}

void SdlBackend::Render(Scene& scene) {
    if (scene.HasScreen()) {
        FollowFullScreenWish(scene.Screen());
    }
    const glm::ivec2 size = DrawableSize();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    _renderer->Render(scene, size);
    ++_framesDrawn;
}

double SdlBackend::EndFrame() {
    SDL_GL_SwapWindow(_window.Window());
    const WallClock::TimePoint now = _options.Clock.Now();
    const double seconds =
        _frameStart ? std::chrono::duration<double>(now - *_frameStart).count() : _options.FrameSeconds;
    _frameStart = now;
    return std::clamp(seconds, ShortestFrameSeconds,
                      std::max(ShortestFrameSeconds, _options.LongestFrameSeconds));
}

Texture2D SdlBackend::LastFrame(Scene& scene) {
    if (_framesDrawn == 0) {
        throw GameError("The window has drawn no frame yet");
    }
    // A minimised window has no pixels to draw into or read.
    const glm::ivec2 size = DrawableSize();
    if (size.x <= 0 || size.y <= 0) {
        throw GameError("The window shows nothing while it is minimised");
    }
    _renderer->Render(scene, size);
    return _renderer->ReadWindow(size);
}

glm::ivec2 SdlBackend::WindowPoints() const {
    return _window.Points();
}

glm::ivec2 SdlBackend::DrawableSize() const {
    return _window.DrawableSize();
}

bool SdlBackend::FullScreen() const {
    return (SDL_GetWindowFlags(_window.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::SetFullScreen(bool fullScreen) {
    SDL_SetWindowFullscreen(_window.Window(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace Platform
