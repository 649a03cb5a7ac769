#pragma once

#include <glm/vec2.hpp>
#include <string>

struct SDL_Window;

namespace Platform {

// SDL's video, one resizable high-DPI window titled "Grove" and its current GL ES 3.0 context, with
// vsync where the driver allows it. The window's framebuffer has no depth and no
// multisampling: the scene draws into a multisampled picture of its own. Closes all three when it goes; the
// GL library stays loaded until the process ends (see the constructor).
class SdlGlWindow {
public:
    // Raises GameError naming what is missing: the video driver, the GL ES library, a window with
    // GL ES, a GL ES 3.0 context.
    // `softwareThreads`: llvmpipe's rasteriser threads, where the environment names none, for the
    // process's first GL library (later windows share it).
    SdlGlWindow(glm::ivec2 points, int softwareThreads);
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    SDL_Window* Window() const { return _window; }
    glm::ivec2 Points() const;
    glm::ivec2 DrawableSize() const;
    // SDL found no display and fell back to drawing offscreen although nobody asked for it.
    bool DrawnWhereNobodySees() const;
    // The context's GL_RENDERER string, and whether it names a renderer that draws on the CPU.
    std::string RendererName() const;
    bool DrawsInSoftware() const;

private:
    bool TryOpen(glm::ivec2 points);
    void CheckContextVersion();
    void LogOpening() const;
    void Close();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

} // namespace Platform
