/*
 * Measures how large a tree mesh looks through a fixed pitched camera. The parts are merged into
 * one mesh, and each triangle is projected in perspective three times, as if the tree stood at the
 * middle, the far corner and the near corner. The flat triangles are kept in units of a small grid
 * cell; heights come from their extreme corners and areas from counting filled cells, and both are
 * converted back to world units at the end.
 */
#include "Tools/TreeModels/BoardView.h"

#include "Platform/Render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace TreeModels {

namespace {

// As the board scene turns its camera and frames the board for a phone's picture.
constexpr float CameraPitch = 50.0f;
constexpr glm::vec3 Camera{2.0f, 14.06f, -9.8f};
constexpr glm::vec3 Middle{2.0f, 0.0f, 2.0f}, FarCorner{0.0f, 0.0f, 4.0f}, NearCorner{4.0f, 0.0f, 0.0f};
// Fine enough that a sprout's leaf covers many cells.
constexpr float Cell = 0.004f;

using Flat = std::array<glm::vec2, 3>;

// Positive when `p` lies left of the line from `a` to `b`, negative when right, zero on it: a
// (0,0), b (2,0), p (1,1) gives 2.
float Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Accepts either winding, since projected triangles may face towards the camera or away from it;
// points on an edge count as inside.
bool Covers(const Flat& t, const glm::vec2& p) {
    const float ab = Cross(t[0], t[1], p), bc = Cross(t[1], t[2], p), ca = Cross(t[2], t[0], p);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

// The point of the tree standing on `ground` on the picture: right and up, in world units at the
// board's middle.
glm::vec2 OnPicture(const glm::vec3& point, const glm::vec3& ground) {
    const float pitch = glm::radians(CameraPitch);
    const glm::vec3 forward(0.0f, -std::sin(pitch), std::cos(pitch)),
        up(0.0f, std::cos(pitch), std::sin(pitch));
    const glm::vec3 away = ground + point - Camera;
    const float middle = glm::dot(Middle - Camera, forward);
    // Scales by depth relative to the middle's: about 18.36 there, 19.64 at the far corner's
    // ground, so a tree there shrinks to roughly 0.93. The point must lie in front of the camera,
    // or the division flips or blows up.
    return glm::vec2(away.x, glm::dot(away, up)) * (middle / glm::dot(away, forward));
}

// The area the triangles cover, in cells, filled at the cells' centres as a rasteriser would.
float CoveredArea(const std::vector<Flat>& triangles) {
    glm::vec2 low(1e9f), high(-1e9f);
    for (const Flat& t : triangles) {
        for (const glm::vec2& corner : t) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
    }
    const glm::ivec2 origin(glm::floor(low)), end(glm::ceil(high));
    const int columns = end.x - origin.x;
    // One grid shared by all triangles, so overlapping leaves count once. Rounding the bounds
    // outwards keeps every triangle's own box inside it.
    std::vector<bool> covered(static_cast<std::size_t>(columns * (end.y - origin.y)), false);
    for (const Flat& t : triangles) {
        const glm::ivec2 from(glm::floor(glm::min(glm::min(t[0], t[1]), t[2])));
        const glm::ivec2 to(glm::ceil(glm::max(glm::max(t[0], t[1]), t[2])));
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                const auto at = static_cast<std::size_t>((y - origin.y) * columns + (x - origin.x));
                if (!covered[at] && Covers(t, glm::vec2(x, y) + 0.5f)) {
                    covered[at] = true;
                }
            }
        }
    }
    // A cell is 0.004 * 0.004 = 0.000016 square units, so 62,500 cells make one.
    return static_cast<float>(std::count(covered.begin(), covered.end(), true)) * Cell * Cell;
}

// The height from the lowest point on the picture to the highest.
float HeightOf(const std::vector<Flat>& triangles) {
    float low = 1e9f, high = -1e9f;
    for (const Flat& t : triangles) {
        for (const glm::vec2& corner : t) {
            low = std::min(low, corner.y);
            high = std::max(high, corner.y);
        }
    }
    return (high - low) * Cell;
}

} // namespace

BoardView::Silhouette BoardView::Of(std::span<const Platform::MeshPart> parts, bool inEveryRow) {
    const std::shared_ptr<Platform::Mesh> mesh = Platform::Mesh::Merged(parts);
    const auto vertices = mesh->Vertices();
    const auto indices = mesh->Indices();
    Silhouette seen;
    std::array<std::vector<Flat>, 3> rows;
    // The order fixes what `rows` means below: 0 middle, 1 far, 2 near.
    const std::array<glm::vec3, 3> grounds{Middle, FarCorner, NearCorner};
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::array<Flat, 3> flat;
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const glm::vec3& point = vertices[indices[i + corner]].Position;
            // Taken from the model's own x and z, before projection, so it is the same for every
            // ground.
            seen.Reach = std::max(seen.Reach, glm::length(glm::vec2(point.x, point.z)));
            for (std::size_t row = 0; row < rows.size(); ++row) {
                flat[row][corner] = OnPicture(point, grounds[row]) / Cell;
            }
        }
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rows[row].push_back(flat[row]);
        }
    }
    if (indices.empty()) {
        return seen;
    }
    seen.Height = HeightOf(rows[0]);
    seen.FarHeight = HeightOf(rows[1]);
    seen.NearHeight = HeightOf(rows[2]);
    seen.Area = CoveredArea(rows[0]);
    if (inEveryRow) {
        seen.FarArea = CoveredArea(rows[1]);
        seen.NearArea = CoveredArea(rows[2]);
    }
    return seen;
}

} // namespace TreeModels
