#pragma once

#include <glm/vec2.hpp>

struct SDL_Window;

namespace Platform {

// SDL's video, one resizable high-DPI window titled "Grove" and its current GL ES 3.0 context, with
// vsync where the driver allows it. Multisampling is asked for and dropped when no window or
// context has it. Closes all three when it goes; the GL library stays loaded until the process
// ends (see the constructor).
class SdlGlWindow {
public:
    // Raises GameError naming what is missing: the video driver, the GL ES library, a window with
    // GL ES, a GL ES 3.0 context.
    SdlGlWindow(glm::ivec2 points, int samples);
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    SDL_Window* Window() const { return _window; }
    // The samples of the window's framebuffer: 0 without multisampling.
    int Samples() const { return _samples; }
    glm::ivec2 Points() const;
    glm::ivec2 DrawableSize() const;

private:
    bool TryOpen(glm::ivec2 points, int samples);
    void CheckContextVersion();
    void LogOpening() const;
    void WarnWhenNobodySees() const;
    void Close();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _samples = 0;
};

} // namespace Platform
