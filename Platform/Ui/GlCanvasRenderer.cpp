#include "Platform/Ui/GlCanvasRenderer.h"

namespace Platform::Ui {

// TODO(canvas drawing): being written; draws nothing yet.
struct GlCanvasRenderer::State {};

GlCanvasRenderer::GlCanvasRenderer() : _state(std::make_unique<State>()) {}
GlCanvasRenderer::~GlCanvasRenderer() = default;

void GlCanvasRenderer::DrawScreen(Scene&, glm::ivec2, glm::ivec2, RenderStats&) {}
void GlCanvasRenderer::DrawWorld(Scene&, const Camera&, const glm::mat4&, RenderStats&) {}

} // namespace Platform::Ui
