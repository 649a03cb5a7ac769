/*
 * Passes one registry to the static Register of each rendering type, CameraFraming included, so
 * that a single call covers them. A new type that files should name needs its own call here.
 */
#include "Platform/Render/RenderTypes.h"

#include "Platform/Render/Camera.h"
#include "Platform/Render/CameraFraming.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/RenderTexture.h"

namespace Platform {

void RegisterRenderTypes(ComponentRegistry& registry) {
    Mesh::Register(registry);
    Material::Register(registry);
    RenderTexture::Register(registry);
    Camera::Register(registry);
    MeshRenderer::Register(registry);
    Light::Register(registry);
    CameraFraming::Register(registry);
}

} // namespace Platform
