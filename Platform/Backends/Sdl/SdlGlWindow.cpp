#include "Platform/Backends/Sdl/SdlGlWindow.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <cstdio>
#include <string>

namespace Platform {

namespace {

constexpr const char* Needs = "The window needs OpenGL ES 3.0: ";

[[noreturn]] void Missing(const std::string& what) {
    throw GameError(Needs + what + " (SDL: " + SDL_GetError() + ")");
}

void AskForContext(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// "OpenGL ES 3.2 Mesa 22.3.6" → 3; 0 for a desktop GL or anything else.
int EsMajorVersion(const char* version) {
    int major = 0;
    int minor = 0;
    if (version == nullptr || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2) {
        return 0;
    }
    return major;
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

} // namespace

SdlGlWindow::SdlGlWindow(glm::ivec2 points, int samples) {
    // The quit signals are Platform::QuitSignals': SDL's handlers would turn Ctrl+C into an SDL_QUIT
    // that a paused or stuck frame loop reads late.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Every touch and every click reaches the game once, from where it came.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Missing("no video driver could start");
    }
    if (!KeepVideoAndGlLibrary()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Missing("the OpenGL ES library does not load");
    }
    if (!TryOpen(points, samples) && (samples <= 1 || !TryOpen(points, 0))) {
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
    WarnWhenNobodySees();
    if (SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info(std::string("No vsync on this display (SDL: ") + SDL_GetError() +
                  "); frames are paced by time");
    }
}

SdlGlWindow::~SdlGlWindow() {
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlGlWindow::TryOpen(glm::ivec2 points, int samples) {
    Close();
    AskForContext(samples);
    _window = SDL_CreateWindow("Grove", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, points.x, points.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window == nullptr) {
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        return false;
    }
    _samples = samples > 1 ? samples : 0;
    return true;
}

void SdlGlWindow::CheckContextVersion() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (EsMajorVersion(version) < 3) {
        throw GameError(std::string(Needs) + "the context offers only " +
                        (version != nullptr ? version : "an unknown version"));
    }
}

// What a player's log needs to tell why the game looks or runs as it does on that machine.
void SdlGlWindow::LogOpening() const {
    const glm::ivec2 points = Points();
    const glm::ivec2 pixels = DrawableSize();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("The window is open: " + std::to_string(points.x) + " x " + std::to_string(points.y) +
              " points, " + std::to_string(pixels.x) + " x " + std::to_string(pixels.y) + " pixels, " +
              (version != nullptr ? version : "?") + " on " + (renderer != nullptr ? renderer : "?") + ", " +
              (_samples > 0 ? std::to_string(_samples) + "x multisampling" : "no multisampling") +
              ", video driver " + SDL_GetCurrentVideoDriver());
}

// Without a display SDL falls back to drawing offscreen: a player who did not ask for that would
// otherwise wait for a window that never shows.
void SdlGlWindow::WarnWhenNobodySees() const {
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        Log::Warning("No display was found, so the window is drawn offscreen where nobody sees it; "
                     "Ctrl+C ends the game");
    }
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
