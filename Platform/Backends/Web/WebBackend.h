#pragma once

#include "Platform/Backends/Web/FrameTimer.h"
#include "Platform/Backends/Web/WebBackendOptions.h"
#include "Platform/Backends/Web/WebDownloads.h"
#include "Platform/Backends/Web/WebPointerInput.h"
#include "Platform/Core/Backend.h"
#include "Platform/Render/CameraRenderer.h"

#include <emscripten/html5.h>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace Platform {

class AudioUnlockGate;
class GlRenderer;
class OpenAlAudioDevice;

// The browser's platform through Emscripten's html5 API: a WebGL2 context on the page's canvas drawn
// by the GlRenderer, touch and mouse as the game's pointer, the page's life cycle, OpenAL sound
// through Web Audio (held until the first gesture lets the page sound), and frames that last their
// real time. The browser drives the frames (its animation frame calls the host's RunFrame); the
// backend only times them.
//
// The canvas's drawing buffer follows its CSS size times devicePixelRatio on every change. A touch
// or press that the game takes is prevented, so the browser neither scrolls, zooms nor makes mouse
// events of it. Hiding the page (another tab, the phone's home screen) pauses the game and saves
// before the handler returns, since a hidden tab may be frozen or discarded without a word; showing
// it again resumes, and the wall clock pays the time away. Leaving the page (a pagehide that does not
// keep the page) quits as the game quits, saving. Not beforeunload: it also comes when the page
// stays (a download link, a leave the player cancels), which would end a game still on screen, and
// pagehide follows it on every real leave. A lost WebGL context is told on the
// page and the drawing waits; when the browser restores it, the renderer is made anew.
//
// Callbacks arrive between frames (the page has one thread); their events are queued for the next
// PollEvents, the life cycle goes through the host's LifeCycleListener at once.
class WebBackend : public Backend, private CameraRenderer {
public:
    // Raises GameError when the page has no canvas of that selector or the browser gives it no WebGL2.
    explicit WebBackend(const WebBackendOptions& options = {});
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void Connect(Scene& scene, LifeCycleListener& listener) override;
    void Disconnect() override;
    void PollEvents(std::vector<PlatformEvent>& events) override;
    void Render(Scene& scene) override;
    // The real time since the last frame ended, at most the longest frame of the options.
    double EndFrame() override;
    double NominalFrameDuration() const override { return _options.FrameSeconds; }
    // The browser paces the frames; paced also makes the local date-time follow the wall clock.
    bool Paced() const override { return true; }
    // Null when the browser has no Web Audio.
    AudioDevice* Audio() override;
    // The backend itself: the scene keeps this pointer while the renderer behind it is made anew
    // after a lost context.
    CameraRenderer* OnDemandRenderer() override { return this; }
    // The page has no desktop folder: screenshots are offered as downloads.
    DownloadOffer* Downloads() override { return &_downloads; }

    // An event for the next frame as if the page had sent it (the QA hook's commands).
    void Push(const PlatformEvent& event) { _queued.push_back(event); }

    glm::ivec2 CanvasPixels() const { return _canvasPixels; }
    bool GraphicsLost() const { return _contextLost; }

private:
    // Draws nothing while the context is lost.
    void RenderCamera(const Camera& camera) override;

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* backend);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* backend);
    static EM_BOOL OnWheel(int type, const EmscriptenWheelEvent* event, void* backend);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* backend);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* backend);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* backend);
    static EM_BOOL OnContextLost(int type, const void* reserved, void* backend);
    static EM_BOOL OnContextRestored(int type, const void* reserved, void* backend);
    static void OnPageHide(void* backend, int pageKept);

    void ListenToThePage();
    void StopListening();
    bool TakeTouch(int type, const EmscriptenTouchEvent& event);
    bool TakeMouse(int type, const EmscriptenMouseEvent& event);
    void FollowCanvasSize();
    glm::vec2 GamePixels(double cssX, double cssY) const;
    void Hide();
    void Show();
    void Leave();
    void LoseGraphics();
    void RestoreGraphics();

    WebBackendOptions _options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    // Chosen once for the browser's renderer; a restored context keeps them.
    int _samples = 0;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<OpenAlAudioDevice> _audio;
    // Before the page's first gesture its sound is suspended: the scene plays through this gate.
    std::unique_ptr<AudioUnlockGate> _audioGate;
    WebPointerInput _pointer;
    WebDownloads _downloads;
    FrameTimer _timer;
    Scene* _scene = nullptr;
    LifeCycleListener* _listener = nullptr;
    // Events of the callbacks since the last PollEvents.
    std::vector<PlatformEvent> _queued;
    glm::dvec2 _canvasCss{0.0, 0.0};
    glm::ivec2 _canvasPixels{0, 0};
    bool _contextLost = false;
    bool _hidden = false;
    bool _left = false;
};

} // namespace Platform
