#pragma once

#include "Platform/Core/Listed.h"

#include <memory>

namespace Platform {

class ComponentRegistry;
class Material;
class Mesh;

// Draws a mesh with a material at its object's transform. Hiding it keeps the component enabled
// (its hooks still run) but draws nothing; a renderer without a material draws white, lit and
// opaque.
class MeshRenderer : public ComponentOf<MeshRenderer, Listed<MeshRenderer>> {
public:
    std::shared_ptr<Platform::Mesh> Mesh;
    std::shared_ptr<Platform::Material> Material;
    // A soft round shadow on the ground under the object, at the lowest point of its mesh: its
    // radius in world units (0: none) and its darkness in the middle (0..1).
    float ShadowRadius = 0.0f;
    float ShadowOpacity = 0.35f;

    bool Shown() const { return _shown; }
    void SetShown(bool shown) { _shown = shown; }
    // What the renderer draws this frame: shown, enabled, on an active object, with a mesh.
    bool IsDrawn() const;

    static void Register(ComponentRegistry& registry);

private:
    bool _shown = true;
};

} // namespace Platform
