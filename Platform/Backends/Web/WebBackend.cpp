#include "Platform/Backends/Web/WebBackend.h"

#include "Platform/Audio/AudioUnlockGate.h"
#include "Platform/Audio/OpenAlAudioDevice.h"
#include "Platform/Backends/Web/CanvasPointerMapping.h"
#include "Platform/Backends/Web/CanvasSize.h"
#include "Platform/Backends/Web/WebAudioUnlock.h"
#include "Platform/Backends/Web/WebPage.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/LifeCycleListener.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/SoftwareGl.h"
#include "Platform/Ui/GlRenderer.h"

#include <GLES3/gl3.h>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/html5_webgl.h>
#include <exception>
#include <optional>
#include <string>

// html5 has no pagehide: the listener calls back through the module's function table. Only one
// backend listens at a time; a backend going away stops it.
// A type name: EM_JS reads its JavaScript parameters' names from the declarator's last word.
using PageHideCallback = void (*)(void*, int);

// clang-format off
EM_JS(void, grove_listen_to_page_hide, (PageHideCallback callback, void* backend), {
    Module.grovePageHide = {callback: callback, backend: backend};
    if (Module.grovePageHideListening) return;
    Module.grovePageHideListening = true;
    window.addEventListener("pagehide", function(event) {
        var target = Module.grovePageHide;
        if (target) wasmTable.get(target.callback)(target.backend, event.persisted ? 1 : 0);
    });
});

EM_JS(void, grove_stop_listening_to_page_hide, (), { Module.grovePageHide = null; });
// clang-format on

namespace Platform {

namespace {

// Whatever a callback raises is logged here: nothing may unwind into the browser's event loop.
template <class Action>
void Guarded(const char* what, Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        Log::Error(std::string(what) + " could not be handled: " + error.what());
    } catch (...) {
        Log::Error(std::string(what) + " could not be handled");
    }
}

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE CreateWebGl2Context(const std::string& canvas) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The game draws its own multisampled scene picture and covers the whole canvas.
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvas.c_str(), &attributes);
    if (context <= 0) {
        throw GameError("The browser gives the canvas " + canvas + " no WebGL2 context (" +
                        std::to_string(context) + "): the game needs WebGL2");
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        throw GameError("The WebGL2 context of the canvas " + canvas + " cannot be made current");
    }
    return context;
}

// WebGL masks GL_RENDERER ("WebKit WebGL"); Chromium tells the real one through its debug extension.
// Empty where the browser offers no such extension or keeps the name to itself.
std::string UnmaskedRenderer(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) {
    constexpr GLenum UnmaskedRendererWebGl = 0x9246;
    if (!emscripten_webgl_enable_extension(context, "WEBGL_debug_renderer_info")) {
        return {};
    }
    const auto* name = reinterpret_cast<const char*>(glGetString(UnmaskedRendererWebGl));
    // A browser that answers nothing leaves an error, which the renderer's first check would blame.
    glGetError();
    return name != nullptr ? name : "";
}

// As natively: the full look unless the browser says its WebGL draws on the CPU.
int SamplesFor(const WebBackendOptions& options, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) {
    const std::string renderer = UnmaskedRenderer(context);
    if (!SoftwareGl::Names(renderer)) {
        return options.Samples;
    }
    Log::Info("The browser's WebGL draws in software (" + renderer + "): the scene picture with " +
              std::to_string(options.SoftwareSamples) + " samples instead of " +
              std::to_string(options.Samples));
    return options.SoftwareSamples;
}

} // namespace

WebBackend::WebBackend(const WebBackendOptions& options)
    : _options(options), _context(CreateWebGl2Context(options.Canvas)),
      _samples(SamplesFor(options, _context)), _timer(options.FrameSeconds, options.LongestFrameSeconds) {
    try {
        _renderer = std::make_unique<GlRenderer>(GlRenderer::Settings{.Samples = _samples});
    } catch (...) {
        emscripten_webgl_destroy_context(_context);
        throw;
    }
    _audio = OpenAlAudioDevice::Open();
    if (_audio) {
        _audioGate = std::make_unique<AudioUnlockGate>(*_audio, &WebAudioUnlock::Running);
    }
    WebAudioUnlock::ResumeOnFirstGesture();
    FollowCanvasSize();
    ListenToThePage();
}

WebBackend::~WebBackend() {
    StopListening();
    _renderer.reset();
    emscripten_webgl_destroy_context(_context);
}

void WebBackend::ListenToThePage() {
    const char* canvas = _options.Canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, &WebBackend::OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, &WebBackend::OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, &WebBackend::OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, &WebBackend::OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, &WebBackend::OnMouse);
    // A drag that leaves the canvas still moves and lets go.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebBackend::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebBackend::OnMouse);
    emscripten_set_wheel_callback(canvas, this, EM_FALSE, &WebBackend::OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebBackend::OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebBackend::OnResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebBackend::OnVisibility);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, &WebBackend::OnContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, &WebBackend::OnContextRestored);
    grove_listen_to_page_hide(&WebBackend::OnPageHide, this);
}

void WebBackend::StopListening() {
    const char* canvas = _options.Canvas.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_wheel_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_FALSE, nullptr);
    grove_stop_listening_to_page_hide();
}

void WebBackend::Connect(Scene& scene, LifeCycleListener& listener) {
    _scene = &scene;
    _listener = &listener;
    // The first frame's updates, and the resolution the game chooses at its start, see the
    // canvas's real size.
    FollowCanvasSize();
}

void WebBackend::Disconnect() {
    _scene = nullptr;
    _listener = nullptr;
}

AudioDevice* WebBackend::Audio() {
    return _audioGate.get();
}

// ---- input ----

glm::vec2 WebBackend::GamePixels(double cssX, double cssY) const {
    glm::ivec2 render = _canvasPixels;
    if (_scene != nullptr && _scene->HasScreen()) {
        render = {_scene->Screen().RenderWidth(), _scene->Screen().RenderHeight()};
    }
    return CanvasPointerMapping(_canvasCss, render).FromCss({cssX, cssY});
}

EM_BOOL WebBackend::OnTouch(int type, const EmscriptenTouchEvent* event, void* backend) {
    bool handled = true;
    Guarded("A touch", [&] { handled = static_cast<WebBackend*>(backend)->TakeTouch(type, *event); });
    return handled ? EM_TRUE : EM_FALSE;
}

// Every touch on the canvas is the game's: taken, the browser neither scrolls, zooms nor makes
// mouse events of it.
bool WebBackend::TakeTouch(int type, const EmscriptenTouchEvent& event) {
    std::vector<WebPointerInput::Finger> changed;
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event.touches[i];
        if (touch.isChanged) {
            changed.push_back(
                {static_cast<long>(touch.identifier), GamePixels(touch.targetX, touch.targetY)});
        }
    }
    switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
        _pointer.TouchStart(changed, _queued);
        break;
    case EMSCRIPTEN_EVENT_TOUCHMOVE:
        _pointer.TouchMove(changed, _queued);
        break;
    default:
        _pointer.TouchEnd(changed, _queued);
        break;
    }
    return true;
}

EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* event, void* backend) {
    bool handled = false;
    Guarded("A mouse event", [&] { handled = static_cast<WebBackend*>(backend)->TakeMouse(type, *event); });
    return handled ? EM_TRUE : EM_FALSE;
}

// The canvas sits at the window's top left, so client coordinates are the canvas's CSS pixels.
bool WebBackend::TakeMouse(int type, const EmscriptenMouseEvent& event) {
    const glm::vec2 position = GamePixels(event.clientX, event.clientY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        _pointer.MouseDown(event.button, position, _queued);
        // No text selection or focus change from a press on the game.
        return event.button == WebPointerInput::LeftButton;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        _pointer.MouseMove(position, _queued);
        return false;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        _pointer.MouseUp(event.button, position, _queued);
        return false;
    default:
        return false;
    }
}

EM_BOOL WebBackend::OnWheel(int, const EmscriptenWheelEvent* event, void* backend) {
    Guarded("A wheel turn", [&] {
        auto& self = *static_cast<WebBackend*>(backend);
        self._pointer.Wheel(event->deltaY, static_cast<WebPointerInput::WheelUnit>(event->deltaMode),
                            self.GamePixels(event->mouse.clientX, event->mouse.clientY), self._queued);
    });
    return EM_TRUE;
}

EM_BOOL WebBackend::OnKey(int, const EmscriptenKeyboardEvent* event, void* backend) {
    if (event->repeat || std::strcmp(event->key, "Escape") != 0) {
        return EM_FALSE;
    }
    static_cast<WebBackend*>(backend)->_queued.push_back(
        {.Type = PlatformEvent::Kind::KeyDown, .Key = Key::Back});
    return EM_TRUE;
}

void WebBackend::PollEvents(std::vector<PlatformEvent>& events) {
    // devicePixelRatio changes without a resize (the page dragged to another screen): looked at
    // every frame, which costs two property reads.
    FollowCanvasSize();
    events.insert(events.end(), _queued.begin(), _queued.end());
    _queued.clear();
}

// ---- the canvas ----

EM_BOOL WebBackend::OnResize(int, const EmscriptenUiEvent*, void* backend) {
    Guarded("A resize of the page", [&] { static_cast<WebBackend*>(backend)->FollowCanvasSize(); });
    return EM_FALSE;
}

void WebBackend::FollowCanvasSize() {
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size(_options.Canvas.c_str(), &width, &height) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const std::optional<glm::ivec2> pixels =
        CanvasSize::Pixels({width, height}, emscripten_get_device_pixel_ratio());
    // A canvas laid out at no size keeps its last one.
    if (!pixels) {
        return;
    }
    _canvasCss = {width, height};
    if (*pixels != _canvasPixels) {
        emscripten_set_canvas_element_size(_options.Canvas.c_str(), pixels->x, pixels->y);
        _canvasPixels = *pixels;
    }
    if (_scene != nullptr && _scene->HasScreen()) {
        Screen& screen = _scene->Screen();
        if (screen.Width() != _canvasPixels.x || screen.Height() != _canvasPixels.y) {
            screen.SetSize(_canvasPixels.x, _canvasPixels.y);
        }
    }
}

// ---- drawing ----

void WebBackend::Render(Scene& scene) {
    if (_contextLost || _renderer == nullptr || _canvasPixels.x <= 0 || _canvasPixels.y <= 0) {
        return;
    }
    _renderer->Render(scene, _canvasPixels);
}

void WebBackend::RenderCamera(const Camera& camera) {
    if (!_contextLost && _renderer != nullptr) {
        _renderer->RenderCamera(camera);
    }
}

// The browser shows the drawing buffer once the animation frame returns: there is nothing to swap.
double WebBackend::EndFrame() {
    return _timer.FrameEnded(WebPage::NowMilliseconds());
}

// Returning true keeps the default (dropping the context for good) from happening, so the browser
// may restore it.
EM_BOOL WebBackend::OnContextLost(int, const void*, void* backend) {
    Guarded("The loss of the graphics", [&] { static_cast<WebBackend*>(backend)->LoseGraphics(); });
    return EM_TRUE;
}

EM_BOOL WebBackend::OnContextRestored(int, const void*, void* backend) {
    Guarded("The return of the graphics", [&] { static_cast<WebBackend*>(backend)->RestoreGraphics(); });
    return EM_TRUE;
}

void WebBackend::LoseGraphics() {
    if (_contextLost) {
        return;
    }
    _contextLost = true;
    // Every GL object died with the context. The renderer goes now, while WebGL quietly ignores
    // calls on a lost context: deleted after the restore, its objects would each draw a console
    // warning of another context's object. The render textures it gave surfaces fall back to memory
    // and get new ones when next drawn.
    _renderer.reset();
    Log::Warning("The browser took the game's WebGL context away; drawing waits for it to come back");
    WebPage::ShowNotice(WebNotice::GraphicsLost);
}

// The renderer is made anew on the restored context; the errors that the loss left are dropped.
void WebBackend::RestoreGraphics() {
    emscripten_webgl_make_context_current(_context);
    while (glGetError() != GL_NO_ERROR) {
    }
    try {
        _renderer = std::make_unique<GlRenderer>(GlRenderer::Settings{.Samples = _samples});
    } catch (const std::exception& error) {
        Log::Error(std::string("The restored WebGL context cannot draw the game: ") + error.what());
        WebPage::ShowNotice(WebNotice::Stopped);
        return;
    }
    _contextLost = false;
    Log::Info("The game's WebGL context is back");
    WebPage::HideNotice();
}

// ---- the page's life cycle ----

EM_BOOL WebBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* backend) {
    Guarded("A change of the page's visibility", [&] {
        auto& self = *static_cast<WebBackend*>(backend);
        if (event->hidden) {
            self.Hide();
        } else {
            self.Show();
        }
    });
    return EM_FALSE;
}

void WebBackend::OnPageHide(void* backend, int pageKept) {
    Guarded("Leaving the page", [&] {
        auto& self = *static_cast<WebBackend*>(backend);
        // Kept in the back-forward cache, the page may be shown again: only a pause.
        if (pageKept != 0) {
            self.Hide();
        } else {
            self.Leave();
        }
    });
}

void WebBackend::Hide() {
    if (_hidden || _left) {
        return;
    }
    _hidden = true;
    // A press that the player can no longer see is let go (with the first frame after the return).
    _pointer.Release(_queued);
    if (_listener != nullptr) {
        _listener->PauseNow();
    }
}

void WebBackend::Show() {
    if (!_hidden || _left) {
        return;
    }
    _hidden = false;
    // The time away is no frame of the game's: the wall clock pays it.
    _timer.Forget();
    if (_listener != nullptr) {
        _listener->ResumeNow();
    }
}

void WebBackend::Leave() {
    if (_left) {
        return;
    }
    _left = true;
    if (_listener != nullptr) {
        _listener->QuitNow();
    }
}

} // namespace Platform
