#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the rendering types that files may name: the components Camera, MeshRenderer and
// Light, and the data assets Mesh, Material and RenderTexture.
void RegisterRenderTypes(ComponentRegistry& registry);

} // namespace Platform
