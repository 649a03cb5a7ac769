#pragma once

#include <glm/vec2.hpp>

namespace Platform {
class Camera;
class Scene;
} // namespace Platform

// The reference scene that the drawing tests compare with their pictures and the renderer's
// benchmark measures: a small grassy island of primitives under a warm sun, in portrait.
namespace GroveTests::ReferenceScene {

// The window it is drawn in, as a phone's.
inline constexpr glm::ivec2 WindowSize{540, 960};

// The camera onto the screen, looking down at the island from its near edge, over a sky background.
Platform::Camera& BuildCamera(Platform::Scene& scene);

// The sun and the island with what stands on it: a lit box, a lit icosphere and a cone with blob
// shadows, a lamp whose glowing orb is unlit, two overlapping transparent shapes, and a sky backdrop
// of unlit vertex colours.
void BuildMeshes(Platform::Scene& scene);

// Both.
void Build(Platform::Scene& scene);

// The whole reference scene: the camera and the meshes, the reference interface over them and its
// particle burst above the island (playing: step frames to see it).
void BuildWhole(Platform::Scene& scene);

} // namespace GroveTests::ReferenceScene
