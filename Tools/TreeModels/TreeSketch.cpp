/*
 * Records a tree as a list of strokes in unstretched coordinates and turns them into mesh parts
 * only when a stretch is given. The drawing methods append strokes that carry the current surface.
 * Seen measures the strokes under a trial stretch and leaves them as they are; Finish converts
 * them again, sizes the shadow, sets the tree on the ground and groups the parts by surface.
 * Finish gives the model away, so it has to come last.
 */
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
    // The direction must not be zero, because normalising divides by its length; a stroke along an
    // axis therefore needs two different ends.
    return glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(direction));
}

float Largest(const glm::vec3& v) {
    return std::max({v.x, v.y, v.z});
}

// Stretch x serves both horizontal axes, so a round crown stays round from above, and stretch y
// serves the height: (0.1, 0.5, 0.2) stretched by (1.2, 0.9) becomes (0.12, 0.45, 0.24).
glm::vec3 Stretched(const glm::vec3& point, const glm::vec2& stretch) {
    return {point.x * stretch.x, point.y * stretch.y, point.z * stretch.x};
}

} // namespace

// The seed depends on the level alone, so a level starts from the same seed on every run;
// neighbouring levels are 7919 apart.
TreeSketch::TreeSketch(int level, std::string species)
    : _random(LadderSeed + static_cast<std::uint32_t>(level) * 7919u) {
    _model.Level = level;
    _model.Species = std::move(species);
}

void TreeSketch::Limb(const glm::vec3& from, const glm::vec3& to, float radius, int segments,
                      const glm::vec4& colour) {
    _strokes.push_back({.Shape = Stroke::Kind::Limb,
                        .Surface = _surface,
                        .From = from,
                        .To = to,
                        .Sizes = glm::vec3(radius),
                        .Segments = segments,
                        .Colour = colour});
}

void TreeSketch::Spike(const glm::vec3& from, const glm::vec3& to, float radius, int segments,
                       const glm::vec4& colour) {
    _strokes.push_back({.Shape = Stroke::Kind::Spike,
                        .Surface = _surface,
                        .From = from,
                        .To = to,
                        .Sizes = glm::vec3(radius),
                        .Segments = segments,
                        .Colour = colour});
}

void TreeSketch::Blob(const glm::vec3& centre, const glm::vec3& radii, int subdivisions,
                      const glm::vec4& colour) {
    // The turn is picked while recording, not in PartOf, so that converting the same stroke
    // several times for different stretches keeps its orientation.
    const float turn = Between(0.0f, glm::two_pi<float>());
    _strokes.push_back({.Shape = Stroke::Kind::Blob,
                        .Surface = _surface,
                        .From = centre,
                        .Sizes = radii,
                        .Subdivisions = subdivisions,
                        .Turn = glm::vec3(0.0f, turn, 0.0f),
                        .Colour = colour});
}

void TreeSketch::Ball(const glm::vec3& centre, const glm::vec3& radii, int segments, int rings,
                      const glm::vec4& colour) {
    const float turn = Between(0.0f, glm::two_pi<float>());
    _strokes.push_back({.Shape = Stroke::Kind::Ball,
                        .Surface = _surface,
                        .From = centre,
                        .Sizes = radii,
                        .Segments = segments,
                        .Rings = rings,
                        .Turn = glm::vec3(0.0f, turn, 0.0f),
                        .Colour = colour});
}

void TreeSketch::Leaf(const glm::vec3& from, const glm::vec3& to, float width, const glm::vec4& colour) {
    _strokes.push_back({.Shape = Stroke::Kind::Leaf,
                        .Surface = _surface,
                        .From = from,
                        .To = to,
                        .Sizes = glm::vec3(width),
                        .Colour = colour});
}

void TreeSketch::Block(const glm::vec3& centre, const glm::vec3& size, const glm::vec3& degrees,
                       const glm::vec4& colour) {
    _strokes.push_back({.Shape = Stroke::Kind::Block,
                        .Surface = _surface,
                        .From = centre,
                        .Sizes = size,
                        .Turn = degrees,
                        .Colour = colour});
}

// Stretches the stroke's points and sizes before building the part, instead of scaling a finished
// part, so that slanted limbs keep a round section and turned boxes keep their right angles.
Platform::MeshPart TreeSketch::PartOf(const Stroke& stroke, const glm::vec2& stretch) {
    const glm::vec3 from = Stretched(stroke.From, stretch), to = Stretched(stroke.To, stretch);
    Platform::MeshPart part;
    part.Colour = stroke.Colour;
    switch (stroke.Shape) {
    case Stroke::Kind::Limb:
    case Stroke::Kind::Spike:
        part.Shape =
            stroke.Shape == Stroke::Kind::Limb ? Platform::MeshShape::Cylinder : Platform::MeshShape::Cone;
        // Thickness follows the horizontal stretch alone, while the length comes from the
        // stretched ends. An upright limb 0.5 long with radius 0.05, stretched by (1.2, 1.4), gets
        // radius 0.06 and height 0.7.
        part.Radius = stroke.Sizes.x * stretch.x;
        part.Height = glm::length(to - from);
        part.Segments = stroke.Segments;
        part.Position = (from + to) * 0.5f;
        part.Rotation = AxisTo(to - from);
        break;
    case Stroke::Kind::Blob:
    case Stroke::Kind::Ball: {
        // Turned about y only, so that stretching the radii stretches the part exactly.
        const glm::vec3 radii = Stretched(stroke.Sizes, stretch);
        part.Shape =
            stroke.Shape == Stroke::Kind::Blob ? Platform::MeshShape::Icosphere : Platform::MeshShape::Sphere;
        // The largest radius becomes the part's own and the scale shrinks the other axes: radii
        // (0.3, 0.2, 0.3) give radius 0.3 and scale (1, 0.667, 1). At least one radius must be
        // above zero, or the scale divides by zero.
        part.Radius = Largest(radii);
        part.Subdivisions = stroke.Subdivisions;
        part.Segments = stroke.Segments;
        part.Rings = stroke.Rings;
        part.Position = from;
        part.Rotation = glm::angleAxis(stroke.Turn.y, glm::vec3(0.0f, 1.0f, 0.0f));
        part.Scale = radii / part.Radius;
        break;
    }
    case Stroke::Kind::Leaf: {
        const float width = stroke.Sizes.x * stretch.x;
        part.Shape = Platform::MeshShape::Sphere;
        part.Radius = glm::length(to - from) * 0.5f;
        part.Segments = 6;
        part.Rings = 4;
        part.Position = (from + to) * 0.5f;
        // Modelled leaning out along +x (long in y, wide in z, thin in x, so that its flat side faces
        // up) and then turned about y towards its tip.
        const glm::vec3 direction = to - from;
        // Splits the direction into a lean within the xy plane and a heading about y. For (0, 0.1,
        // 0.2) the lean is towards (0.2, 0.1, 0) and the heading is 90 degrees; the turn is by
        // minus the heading because a positive turn about y carries +x towards -z.
        const float outwards = glm::length(glm::vec2(direction.x, direction.z));
        const float heading = std::atan2(direction.z, direction.x);
        part.Rotation = glm::angleAxis(-heading, glm::vec3(0.0f, 1.0f, 0.0f)) *
                        AxisTo(glm::vec3(outwards, direction.y, 0.0f));
        // Multiplied by the radius, these are half extents: the leaf reaches `width` to each side
        // of its middle line, half its length along it and a quarter of `width` in thickness.
        part.Scale = glm::vec3(0.25f * width, part.Radius, width) / part.Radius;
        break;
    }
    case Stroke::Kind::Block: {
        const glm::vec3 radians = glm::radians(stroke.Turn);
        part.Shape = Platform::MeshShape::Box;
        part.Size = Stretched(stroke.Sizes, stretch);
        part.Position = from;
        // The rightmost turn acts first: about z, then x, then y.
        part.Rotation = glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
                        glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
        break;
    }
    }
    return part;
}

// Keeps the order of the strokes, one part for each; Finish pairs the two lists by index.
std::vector<Platform::MeshPart> TreeSketch::PartsOf(const std::vector<Stroke>& strokes,
                                                    const glm::vec2& stretch) {
    std::vector<Platform::MeshPart> parts;
    parts.reserve(strokes.size());
    for (const Stroke& stroke : strokes) {
        parts.push_back(PartOf(stroke, stretch));
    }
    return parts;
}

// One factor for all three channels lightens or darkens without shifting the hue, unless a channel
// is clamped at 1. Alpha is kept as given.
glm::vec4 TreeSketch::Shade(const glm::vec4& colour, float amount) {
    const float factor = 1.0f + Between(-amount, amount);
    return {glm::clamp(glm::vec3(colour) * factor, 0.0f, 1.0f), colour.w};
}

// Works on temporary parts, so different stretches can be tried one after another before Finish.
BoardView::Silhouette TreeSketch::Seen(const glm::vec2& stretch, bool inEveryRow) const {
    return BoardView::Of(PartsOf(_strokes, stretch), inEveryRow);
}

TreeModel TreeSketch::Finish(const glm::vec2& stretch) {
    // The template's own renderer draws the lit body; other surfaces hang below it.
    if (std::none_of(_strokes.begin(), _strokes.end(),
                     [](const Stroke& stroke) { return stroke.Surface == TreeSurface::Lit; })) {
        throw std::logic_error(_model.Species + " has no lit body");
    }
    // Layers of all surfaces are merged here, so the lowest point and the shadow's reach belong to
    // the whole tree, not just its lit body.
    std::vector<Platform::MeshPart> every = PartsOf(_strokes, stretch);
    const std::shared_ptr<Platform::Mesh> whole = Platform::Mesh::Merged(every);
    const float lowest = whole->BoundsMin().y;
    const glm::vec3 low = whole->BoundsMin(), high = whole->BoundsMax();
    // Measures the farthest reach from the origin, where the shadow is centred, not half the
    // width: a crown from -0.3 to 0.4 gives 0.85 * 0.4 = 0.34.
    _model.ShadowRadius =
        std::clamp(0.85f * std::max({-low.x, high.x, -low.z, high.z}), LeastShadow, MostShadow);
    for (std::size_t i = 0; i < _strokes.size(); ++i) {
        // Puts the lowest point at y = 0: with a lowest of -0.02 every part rises by 0.02.
        every[i].Position.y -= lowest;
        _model.Layers[_strokes[i].Surface].push_back(every[i]);
    }
    // Moves the member out instead of copying its layers, so a sketch can be finished only once.
    return std::move(_model);
}

} // namespace TreeModels
