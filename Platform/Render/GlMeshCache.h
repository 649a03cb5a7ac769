#pragma once

#include <GLES3/gl3.h>
#include <memory>
#include <unordered_map>

namespace Platform {

class Mesh;

// Each mesh's vertices and indices in GPU buffers, uploaded the first time it is drawn and kept
// while the mesh lives (meshes do not change once made). Keyed by the mesh's address, but each
// entry also watches its mesh through a weak pointer: a mesh that is gone has its buffers freed,
// and a new mesh that happens to get the old one's address is never drawn with the old buffers.
// Needs a current GL ES 3.0 context for its whole life.
class GlMeshCache {
public:
    // A vertex array of the mesh (its buffers and the attribute layout of MeshVertex).
    struct Buffers {
        GLuint VertexArray = 0;
        GLuint Vertices = 0;
        GLuint Indices = 0;
        GLsizei IndexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The buffers of `mesh`, uploaded now if they were not. The reference stays valid until the
    // mesh is gone and FreeUnused has run.
    const Buffers& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the buffers of every mesh that no longer exists.
    void FreeUnused();
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> Owner;
        Buffers Gl;
    };

    static bool SameMesh(const std::weak_ptr<const Mesh>& owner, const std::shared_ptr<const Mesh>& mesh);
    static void Upload(const Mesh& mesh, Buffers& buffers);
    static void Free(Buffers& buffers);

    std::unordered_map<const Mesh*, Entry> _entries;
};

} // namespace Platform
