/*
 * Finds a model's leading colours by giving each triangle's weight to its colour, sorting the
 * totals and picking from the heaviest down. Heights are taken in each mesh's own coordinates,
 * without the placement of its object. A shade too close to one already picked is passed over, and
 * its weight is not added to that one.
 */
#include "Source/Action/TreeColours.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace {

struct WeighedColour {
    glm::vec4 Colour;
    float Weight;
};

// Only exactly equal colours share an entry; near shades stay apart until the picking.
void Weigh(std::vector<WeighedColour>& colours, const glm::vec4& colour, float weight) {
    for (WeighedColour& known : colours) {
        if (known.Colour == colour) {
            known.Weight += weight;
            return;
        }
    }
    colours.push_back({colour, weight});
}

// Starts at 0, so a model wholly below its origin gives 0, which the caller must turn away before
// anything divides by it.
float TopOf(const std::vector<Platform::MeshRenderer*>& renderers) {
    float top = 0.0f;
    for (const Platform::MeshRenderer* renderer : renderers) {
        top = std::max(top, renderer->Mesh->BoundsMax().y);
    }
    return top;
}

// Each triangle by its area, times its height over the model's top squared.
void WeighTriangles(std::vector<WeighedColour>& colours, const Platform::MeshRenderer& renderer, float top) {
    const glm::vec4 base = renderer.Material ? renderer.Material->BaseColour : glm::vec4(1.0f);
    const auto vertices = renderer.Mesh->Vertices();
    const auto indices = renderer.Mesh->Indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Platform::MeshVertex& a = vertices[indices[i]];
        const Platform::MeshVertex& b = vertices[indices[i + 1]];
        const Platform::MeshVertex& c = vertices[indices[i + 2]];
        const float area = glm::length(glm::cross(b.Position - a.Position, c.Position - a.Position)) / 2.0f;
        // The mean height of the corners as a share of the top: with a top of 2 and corners at 0,
        // 1 and 2 it is 0.5, so the triangle counts a quarter of its area. Parts below the origin
        // clamp to 0 and weigh nothing.
        const float height =
            std::clamp((a.Position.y + b.Position.y + c.Position.y) / (3.0f * top), 0.0f, 1.0f);
        // The first corner's colour stands for the whole triangle; alpha is set to 1 so that it
        // cannot split a colour.
        Weigh(colours, glm::vec4(glm::vec3(a.Colour * base), 1.0f), area * height * height);
    }
}

bool FarFromAll(const glm::vec4& colour, const std::vector<glm::vec4>& chosen) {
    return std::all_of(chosen.begin(), chosen.end(), [&colour](const glm::vec4& other) {
        return glm::distance(glm::vec3(colour), glm::vec3(other)) >= TreeColours::Distinct;
    });
}

} // namespace

std::vector<glm::vec4> TreeColours::Of(const Platform::GameObject& tree) {
    std::vector<Platform::MeshRenderer*> renderers;
    tree.GetComponentsInChildren(renderers, true);
    // Must come before the steps below, which use each renderer's mesh unchecked.
    std::erase_if(renderers, [](const Platform::MeshRenderer* renderer) { return !renderer->Mesh; });
    const float top = TopOf(renderers);
    std::vector<glm::vec4> chosen;
    if (renderers.empty() || top <= 0.0f) {
        return chosen;
    }
    std::vector<WeighedColour> colours;
    for (const Platform::MeshRenderer* renderer : renderers) {
        WeighTriangles(colours, *renderer, top);
    }
    if (colours.empty()) {
        return chosen;
    }
    // Stable, so equal weights keep the order in which the model showed them.
    std::stable_sort(colours.begin(), colours.end(),
                     [](const WeighedColour& a, const WeighedColour& b) { return a.Weight > b.Weight; });
    const float least = colours.front().Weight * MinShare;
    for (const WeighedColour& colour : colours) {
        // If even the heaviest weighs 0, the least share is 0 too, and only the test above 0 keeps
        // weightless colours out.
        if (static_cast<int>(chosen.size()) < MaxColours && colour.Weight > 0.0f && colour.Weight >= least &&
            FarFromAll(colour.Colour, chosen)) {
            chosen.push_back(colour.Colour);
        }
    }
    return chosen;
}
