#pragma once

#include "Platform/Render/Mesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <new>
#include <vector>

namespace GroveTests {

// Meshes made in one place of memory, so that a mesh made after another is gone has its address
// for certain (an allocator, or a sanitizer's quarantine, may not give it back). Outlives them.
class MeshInPlace {
public:
    std::shared_ptr<Platform::Mesh> Make(const Platform::Mesh& shape) {
        std::vector<Platform::MeshVertex> vertices(shape.Vertices().begin(), shape.Vertices().end());
        std::vector<std::uint32_t> indices(shape.Indices().begin(), shape.Indices().end());
        auto* mesh = new (_storage) Platform::Mesh(std::move(vertices), std::move(indices));
        return std::shared_ptr<Platform::Mesh>(mesh, [](Platform::Mesh* gone) { gone->~Mesh(); });
    }

private:
    alignas(Platform::Mesh) unsigned char _storage[sizeof(Platform::Mesh)];
};

} // namespace GroveTests
