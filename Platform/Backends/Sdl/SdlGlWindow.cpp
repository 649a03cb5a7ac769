#include "Platform/Backends/Sdl/SdlGlWindow.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Render/GlVersion.h"
#include "Platform/Render/SoftwareGl.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Platform {

namespace {

constexpr const char* Needs = "The window needs OpenGL ES 3.0: ";

[[noreturn]] void Missing(const std::string& what) {
    throw GameError(Needs + what + " (SDL: " + SDL_GetError() + ")");
}

// The window only shows the scaled scene picture (which has its own multisampling and depth) and
// the interface (which needs neither): a plain framebuffer saves a phone memory and bandwidth.
void AskForContext() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// SDL unloads the GL driver with the last GL window, and its EGL state when video quits. Mesa's
// allocations then remain at addresses of a module that is gone, which LeakSanitizer reports in
// "<unknown module>" where no suppression can name them. So the first window of a process takes
// one more reference on SDL's video and one more load of the GL library, never given back: both
// stay until the process exits, as they would for a game that keeps its window, and what they hold
// stays reachable. Later windows (tests make many) reuse them.
// A driver without GL (the dummy one) keeps nothing, so a later driver may still.
bool KeepVideoAndGlLibrary() {
    static bool kept = false;
    if (kept) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    kept = true;
    return true;
}

// Mesa reads it once, as its software driver starts: before the GL library loads.
void AskForRasteriserThreads(int threads) {
    setenv("LP_NUM_THREADS", std::to_string(std::max(threads, 0)).c_str(), 0);
}

} // namespace

SdlGlWindow::SdlGlWindow(glm::ivec2 points, int softwareThreads) {
    // The quit signals are Platform::QuitSignals': SDL's handlers would turn Ctrl+C into an SDL_QUIT
    // that a paused or stuck frame loop reads late.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Every touch and every click reaches the game once, from where it came.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Missing("no video driver could start");
    }
    AskForRasteriserThreads(softwareThreads);
    if (!KeepVideoAndGlLibrary()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Missing("the OpenGL ES library does not load");
    }
    if (!TryOpen(points)) {
        const std::string reason = _window == nullptr ? "no window with OpenGL ES could be opened"
                                                      : "no OpenGL ES 3.0 context could be made";
        Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Missing(reason);
    }
    try {
        CheckContextVersion();
    } catch (...) {
        Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
    LogOpening();
    if (SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info(std::string("No vsync on this display (SDL: ") + SDL_GetError() +
                  "); frames are paced by time");
    }
}

SdlGlWindow::~SdlGlWindow() {
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlGlWindow::TryOpen(glm::ivec2 points) {
    Close();
    AskForContext();
    _window = SDL_CreateWindow("Grove", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, points.x, points.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window == nullptr) {
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        return false;
    }
    return true;
}

void SdlGlWindow::CheckContextVersion() {
    RequireGlEs3(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

// What a player's log needs to tell why the game looks or runs as it does on that machine.
void SdlGlWindow::LogOpening() const {
    const glm::ivec2 points = Points();
    const glm::ivec2 pixels = DrawableSize();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("The window is open: " + std::to_string(points.x) + " x " + std::to_string(points.y) +
              " points, " + std::to_string(pixels.x) + " x " + std::to_string(pixels.y) + " pixels, " +
              (version != nullptr ? version : "?") + " on " + (renderer != nullptr ? renderer : "?") +
              ", video driver " + SDL_GetCurrentVideoDriver());
}

std::string SdlGlWindow::RendererName() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer != nullptr ? renderer : "";
}

bool SdlGlWindow::DrawsInSoftware() const {
    return SoftwareGl::Names(RendererName());
}

// Without a display SDL falls back to drawing offscreen: a player who did not ask for that would
// otherwise wait for a window that never shows.
bool SdlGlWindow::DrawnWhereNobodySees() const {
    const std::string driver = SDL_GetCurrentVideoDriver();
    return driver == "offscreen" && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr;
}

void SdlGlWindow::Close() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
}

glm::ivec2 SdlGlWindow::Points() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    return {width, height};
}

glm::ivec2 SdlGlWindow::DrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return {width, height};
}

} // namespace Platform
