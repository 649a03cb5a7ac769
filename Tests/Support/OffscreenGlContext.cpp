#include "Tests/Support/OffscreenGlContext.h"

#include <stdexcept>
#include <string>

namespace GroveTests {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// SDL unloads the GL driver with the last GL window; Mesa's driver then leaves LeakSanitizer only
// addresses in a module that is gone, which no suppression can name. One extra load per process
// keeps it mapped until exit, so that its allocations are reported by name (and suppressed).
void KeepGlDriverLoaded() {
    static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!loaded) {
        Fail("The GL ES library does not load");
    }
}

} // namespace

OffscreenGlContext::OffscreenGlContext(glm::ivec2 size, int samples) {
    // Tests never open a window on the developer's desktop.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail("The offscreen video driver does not start");
    }
    KeepGlDriverLoaded();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    _window = SDL_CreateWindow("Grove test", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (_window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("The offscreen window does not open");
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("No GL ES 3.0 context on the offscreen window");
    }
}

OffscreenGlContext::~OffscreenGlContext() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
}

glm::ivec2 OffscreenGlContext::DrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return {width, height};
}

} // namespace GroveTests
