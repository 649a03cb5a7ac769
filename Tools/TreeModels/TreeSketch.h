#pragma once

#include "Platform/Core/Random.h"
#include "Tools/TreeModels/BoardView.h"
#include "Tools/TreeModels/TreeModel.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace TreeModels {

// Draws one tree from procedural parts, roughly to size; Finish then stretches it, across and upwards
// apart, and sets it on the ground. Parts go to the surface chosen last with Use (lit at first).
//
// Randomness comes from the engine's generator, seeded per level: a level's model does not change
// when another one does, and the same program writes the same files on every compiler, as long as
// no two draws share one expression (the order of a call's arguments is the compiler's choice).
class TreeSketch {
public:
    TreeSketch(int level, std::string species);

    Platform::Random& Random() { return _random; }
    void Use(TreeSurface surface) { _surface = surface; }

    // A cylinder from the centre of one end to the other's.
    void Limb(const glm::vec3& from, const glm::vec3& to, float radius, int segments,
              const glm::vec4& colour);
    // A cone with its base's centre at `from` and its tip at `to`.
    void Spike(const glm::vec3& from, const glm::vec3& to, float radius, int segments,
               const glm::vec4& colour);
    // An ellipsoid of subdivided icosahedron facets (0: 20 triangles, 1: 80), turned about y at random
    // so that no two look alike.
    void Blob(const glm::vec3& centre, const glm::vec3& radii, int subdivisions, const glm::vec4& colour);
    // An ellipsoid of longitude and latitude bands: cheaper than a blob for small round things.
    void Ball(const glm::vec3& centre, const glm::vec3& radii, int segments, int rings,
              const glm::vec4& colour);
    // A flat leaf from its stalk to its tip, lying across the way it points (seen from above, as
    // the board's camera sees it).
    void Leaf(const glm::vec3& from, const glm::vec3& to, float width, const glm::vec4& colour);
    // A box turned by Euler degrees (about z, then x, then y).
    void Block(const glm::vec3& centre, const glm::vec3& size, const glm::vec3& degrees,
               const glm::vec4& colour);

    // The colour made lighter or darker by up to `amount` (0.1: ten per cent), at random.
    glm::vec4 Shade(const glm::vec4& colour, float amount);
    // Uniform in [min, max].
    float Between(float min, float max) { return _random.Range(min, max); }

    // The drawing as the board's camera sees it, stretched across (x and z) by `stretch.x` and
    // upwards by `stretch.y`.
    BoardView::Silhouette Seen(const glm::vec2& stretch, bool inEveryRow = false) const;

    // The model stretched so, on the ground (lowest point at y = 0).
    TreeModel Finish(const glm::vec2& stretch);

private:
    // One drawing call, kept so that the tree can be drawn again stretched: a stretched limb is
    // drawn between its stretched ends rather than skewed.
    struct Stroke {
        enum class Kind { Limb, Spike, Blob, Ball, Leaf, Block };
        Kind Shape = Kind::Limb;
        TreeSurface Surface = TreeSurface::Lit;
        // The two ends; a round part's or a block's centre in From.
        glm::vec3 From{0.0f}, To{0.0f};
        // A round part's radii or a block's size; a limb's radius or a leaf's width in x.
        glm::vec3 Sizes{0.0f};
        int Segments = 0, Rings = 0, Subdivisions = 0;
        // A round part's turn about y in radians, or a block's Euler degrees.
        glm::vec3 Turn{0.0f};
        glm::vec4 Colour{1.0f};
    };

    // Across (x and z) by `stretch.x`, upwards by `stretch.y`, about the origin.
    static Platform::MeshPart PartOf(const Stroke& stroke, const glm::vec2& stretch);
    static std::vector<Platform::MeshPart> PartsOf(const std::vector<Stroke>& strokes,
                                                   const glm::vec2& stretch);

    std::vector<Stroke> _strokes;
    TreeModel _model;
    Platform::Random _random;
    TreeSurface _surface = TreeSurface::Lit;
};

} // namespace TreeModels
