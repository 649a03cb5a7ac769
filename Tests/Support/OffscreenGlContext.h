#pragma once

#include <SDL2/SDL.h>
#include <glm/vec2.hpp>

namespace GroveTests {

// A hidden SDL window on the offscreen video driver (EGL + Mesa llvmpipe) with a current GL ES 3.0
// context: what tests that draw real pixels stand on. Closes both when it goes.
class OffscreenGlContext {
public:
    // Raises std::runtime_error with SDL's reason when the driver or the context cannot be had.
    explicit OffscreenGlContext(glm::ivec2 size = {540, 960}, int samples = 4);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    SDL_Window* Window() const { return _window; }
    glm::ivec2 DrawableSize() const;

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

} // namespace GroveTests
