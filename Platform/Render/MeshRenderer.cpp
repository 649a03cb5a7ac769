/*
 * Decides whether a renderer has something to draw and ties its mesh, material and shadow settings
 * to their data names.
 */
#include "Platform/Render/MeshRenderer.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"

namespace Platform {

bool MeshRenderer::IsDrawn() const {
    // Needs all three conditions; a missing material does not prevent drawing.
    return _shown && Mesh != nullptr && IsActiveAndEnabled();
}

void MeshRenderer::Register(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("Mesh", &MeshRenderer::Mesh)
        .Field("Material", &MeshRenderer::Material)
        .Field("Shown", &MeshRenderer::_shown)
        .Field("ShadowRadius", &MeshRenderer::ShadowRadius)
        .Field("ShadowOpacity", &MeshRenderer::ShadowOpacity);
}

} // namespace Platform
