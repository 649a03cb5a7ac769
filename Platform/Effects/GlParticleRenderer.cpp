#include "Platform/Effects/GlParticleRenderer.h"

namespace Platform {

// TODO(particle drawing): being written; draws nothing yet.
struct GlParticleRenderer::State {};

GlParticleRenderer::GlParticleRenderer() : _state(std::make_unique<State>()) {}
GlParticleRenderer::~GlParticleRenderer() = default;

void GlParticleRenderer::Draw(const Scene&, const Camera&, const glm::mat4&, RenderStats&) {}

} // namespace Platform
