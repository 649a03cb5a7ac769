#include "Tools/TreeModels/TreeSketch.h"

#include "Platform/Render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/vec2.hpp>
#include <stdexcept>

namespace TreeModels {

namespace {

// Any fixed number works; each level takes its own seed from it.
constexpr std::uint32_t LadderSeed = 0x6E0F7E;
// A sprout still casts a visible shadow; the largest crown's stays inside its slot.
constexpr float LeastShadow = 0.12f;
constexpr float MostShadow = 0.4f;

// Turns +y, the axis of the engine's cylinders and cones, onto `direction`.
glm::quat AxisTo(const glm::vec3& direction) {
    return glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(direction));
}

float Largest(const glm::vec3& v) {
    return std::max({v.x, v.y, v.z});
}

// Every shape's vertices grow linearly with its sizes, so a part scaled about the model's origin
// keeps its rotation and its own scale: only its place and sizes change.
void ScaleAboutOrigin(Platform::MeshPart& part, float factor) {
    part.Position *= factor;
    part.Size *= factor;
    part.Radius *= factor;
    part.Height *= factor;
}

} // namespace

TreeSketch::TreeSketch(int level, std::string species)
    : _random(LadderSeed + static_cast<std::uint32_t>(level) * 7919u) {
    _model.Level = level;
    _model.Species = std::move(species);
}

void TreeSketch::Add(Platform::MeshPart part) {
    _model.Layers[_surface].push_back(part);
}

void TreeSketch::Limb(const glm::vec3& from, const glm::vec3& to, float radius, int segments,
                      const glm::vec4& colour) {
    Platform::MeshPart part;
    part.Shape = Platform::MeshShape::Cylinder;
    part.Radius = radius;
    part.Height = glm::length(to - from);
    part.Segments = segments;
    part.Position = (from + to) * 0.5f;
    part.Rotation = AxisTo(to - from);
    part.Colour = colour;
    Add(part);
}

void TreeSketch::Spike(const glm::vec3& from, const glm::vec3& to, float radius, int segments,
                       const glm::vec4& colour) {
    Platform::MeshPart part;
    part.Shape = Platform::MeshShape::Cone;
    part.Radius = radius;
    part.Height = glm::length(to - from);
    part.Segments = segments;
    part.Position = (from + to) * 0.5f;
    part.Rotation = AxisTo(to - from);
    part.Colour = colour;
    Add(part);
}

void TreeSketch::Blob(const glm::vec3& centre, const glm::vec3& radii, int subdivisions,
                      const glm::vec4& colour) {
    Platform::MeshPart part;
    part.Shape = Platform::MeshShape::Icosphere;
    part.Radius = Largest(radii);
    part.Subdivisions = subdivisions;
    part.Position = centre;
    part.Rotation = glm::angleAxis(Between(0.0f, glm::two_pi<float>()), glm::vec3(0.0f, 1.0f, 0.0f));
    part.Scale = radii / part.Radius;
    part.Colour = colour;
    Add(part);
}

void TreeSketch::Ball(const glm::vec3& centre, const glm::vec3& radii, int segments, int rings,
                      const glm::vec4& colour) {
    Platform::MeshPart part;
    part.Shape = Platform::MeshShape::Sphere;
    part.Radius = Largest(radii);
    part.Segments = segments;
    part.Rings = rings;
    part.Position = centre;
    part.Rotation = glm::angleAxis(Between(0.0f, glm::two_pi<float>()), glm::vec3(0.0f, 1.0f, 0.0f));
    part.Scale = radii / part.Radius;
    part.Colour = colour;
    Add(part);
}

void TreeSketch::Leaf(const glm::vec3& from, const glm::vec3& to, float width, const glm::vec4& colour) {
    Platform::MeshPart part;
    part.Shape = Platform::MeshShape::Sphere;
    part.Radius = glm::length(to - from) * 0.5f;
    part.Segments = 6;
    part.Rings = 4;
    part.Position = (from + to) * 0.5f;
    // Modelled leaning out along +x (long in y, wide in z, thin in x, so that its flat side faces
    // up) and then turned about y towards its tip.
    const glm::vec3 direction = to - from;
    const float outwards = glm::length(glm::vec2(direction.x, direction.z));
    const float heading = std::atan2(direction.z, direction.x);
    part.Rotation = glm::angleAxis(-heading, glm::vec3(0.0f, 1.0f, 0.0f)) *
                    AxisTo(glm::vec3(outwards, direction.y, 0.0f));
    part.Scale = glm::vec3(0.25f * width, part.Radius, width) / part.Radius;
    part.Colour = colour;
    Add(part);
}

void TreeSketch::Block(const glm::vec3& centre, const glm::vec3& size, const glm::vec3& degrees,
                       const glm::vec4& colour) {
    const glm::vec3 radians = glm::radians(degrees);
    Platform::MeshPart part;
    part.Shape = Platform::MeshShape::Box;
    part.Size = size;
    part.Position = centre;
    part.Rotation = glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
                    glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
                    glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
    part.Colour = colour;
    Add(part);
}

glm::vec4 TreeSketch::Shade(const glm::vec4& colour, float amount) {
    const float factor = 1.0f + Between(-amount, amount);
    return {glm::clamp(glm::vec3(colour) * factor, 0.0f, 1.0f), colour.w};
}

TreeModel TreeSketch::Finish(float height) {
    std::vector<Platform::MeshPart> every;
    for (const auto& [surface, parts] : _model.Layers) {
        every.insert(every.end(), parts.begin(), parts.end());
    }
    // The template's own renderer draws the lit body; other surfaces hang below it.
    if (!_model.Layers.contains(TreeSurface::Lit)) {
        throw std::logic_error(_model.Species + " has no lit body");
    }
    const std::shared_ptr<Platform::Mesh> whole = Platform::Mesh::Merged(every);
    const float lowest = whole->BoundsMin().y;
    const float factor = height / (whole->BoundsMax().y - lowest);
    const glm::vec3 low = whole->BoundsMin() * factor, high = whole->BoundsMax() * factor;
    _model.ShadowRadius =
        std::clamp(0.85f * std::max({-low.x, high.x, -low.z, high.z}), LeastShadow, MostShadow);
    for (auto& [surface, parts] : _model.Layers) {
        for (Platform::MeshPart& part : parts) {
            part.Position.y -= lowest;
            ScaleAboutOrigin(part, factor);
        }
    }
    return std::move(_model);
}

} // namespace TreeModels
