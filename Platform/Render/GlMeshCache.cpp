/*
 * Keeps GPU copies of meshes in a map from mesh address to buffers. A lookup either returns the
 * existing entry or frees what it held and uploads again, and a separate sweep drops entries whose
 * mesh has died. Because the map key is a bare address, ownership is compared through the entry's
 * weak pointer before its buffers are reused.
 */
#include "Platform/Render/GlMeshCache.h"

#include "Platform/Render/GlSceneShaders.h"
#include "Platform/Render/Mesh.h"

#include <cstddef>

namespace Platform {

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : _entries) {
        Free(entry.Gl);
    }
}

bool GlMeshCache::SameMesh(const std::weak_ptr<const Mesh>& owner, const std::shared_ptr<const Mesh>& mesh) {
    // One owner (control block): an address alone may have been reused by a new mesh.
    return !owner.expired() && !owner.owner_before(mesh) && !mesh.owner_before(owner);
}

// The returned reference survives later insertions, since an unordered_map does not move its
// elements when it rehashes. Callers may therefore keep pointers to several entries while adding
// more.
const GlMeshCache::Buffers& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto [at, added] = _entries.try_emplace(mesh.get());
    Entry& entry = at->second;
    if (added || !SameMesh(entry.Owner, mesh)) {
        // Does nothing for a new entry. For a reused address it deletes the dead mesh's buffers,
        // whose names Upload would otherwise overwrite and leak.
        Free(entry.Gl);
        entry.Owner = mesh;
        Upload(*mesh, entry.Gl);
    }
    return entry.Gl;
}

void GlMeshCache::FreeUnused() {
    for (auto at = _entries.begin(); at != _entries.end();) {
        if (at->second.Owner.expired()) {
            Free(at->second.Gl);
            // Erasing invalidates this iterator, so the loop goes on from the one that erase
            // returns.
            at = _entries.erase(at);
        } else {
            ++at;
        }
    }
}

// Expects `buffers` to hold no live names, which Get ensures by calling Free first.
void GlMeshCache::Upload(const Mesh& mesh, Buffers& buffers) {
    glGenVertexArrays(1, &buffers.VertexArray);
    glGenBuffers(1, &buffers.Vertices);
    glGenBuffers(1, &buffers.Indices);
    glBindVertexArray(buffers.VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size_bytes()),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    // The vertex array keeps the index buffer bound to it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size_bytes()),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // The attributes are interleaved: each pointer starts at its field's offset and steps a whole
    // MeshVertex to the next vertex.
    constexpr auto Stride = static_cast<GLsizei>(sizeof(MeshVertex));
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(GlSceneShaders::PositionAttribute);
    glVertexAttribPointer(GlSceneShaders::PositionAttribute, 3, GL_FLOAT, GL_FALSE, Stride,
                          offset(offsetof(MeshVertex, Position)));
    glEnableVertexAttribArray(GlSceneShaders::NormalAttribute);
    glVertexAttribPointer(GlSceneShaders::NormalAttribute, 3, GL_FLOAT, GL_FALSE, Stride,
                          offset(offsetof(MeshVertex, Normal)));
    glEnableVertexAttribArray(GlSceneShaders::ColourAttribute);
    glVertexAttribPointer(GlSceneShaders::ColourAttribute, 4, GL_FLOAT, GL_FALSE, Stride,
                          offset(offsetof(MeshVertex, Colour)));
    // The vertex array is unbound first, so that later index buffer bindings cannot change it. The
    // array buffer can then be unbound freely, because the attribute pointers have already
    // recorded it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    buffers.IndexCount = static_cast<GLsizei>(mesh.Indices().size());
}

void GlMeshCache::Free(Buffers& buffers) {
    // Deleting the name 0 is ignored, so a never-uploaded entry frees nothing.
    glDeleteVertexArrays(1, &buffers.VertexArray);
    glDeleteBuffers(1, &buffers.Vertices);
    glDeleteBuffers(1, &buffers.Indices);
    buffers = {};
}

} // namespace Platform
