/*
 * Exercises the cache of GL buffers kept for meshes: one upload per living mesh, freeing once a
 * mesh's owner is gone, and no mix-up when a new mesh takes a dead one's address. The fixture
 * supplies a GL context, and the tests drive the cache through Get and FreeUnused, then ask GL
 * itself whether the buffers exist.
 */
#include "Platform/Render/GlMeshCache.h"
#include "Platform/Render/Mesh.h"
#include "Tests/Platform/Render/MeshInPlace.h"
#include "Tests/Support/OffscreenGlContext.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

class GlMeshCacheTest : public ::testing::Test {
protected:
    // Declared before the cache, so it is built first and destroyed last: GL is still there while
    // the cache is torn down.
    GroveTests::OffscreenGlContext context{{16, 16}, 0};
    GlMeshCache cache;
};

TEST_F(GlMeshCacheTest, UploadsAMeshOnceIntoBuffersOfItsIndices) {
    std::shared_ptr<const Mesh> box = Mesh::Box(glm::vec3(1.0f));
    const GlMeshCache::Buffers& first = cache.Get(box);
    EXPECT_NE(first.VertexArray, 0u);
    EXPECT_TRUE(glIsBuffer(first.Vertices));
    EXPECT_TRUE(glIsBuffer(first.Indices));
    EXPECT_EQ(first.IndexCount, static_cast<GLsizei>(box->Indices().size()));
    GLint bytes = 0;
    glBindBuffer(GL_ARRAY_BUFFER, first.Vertices);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    EXPECT_EQ(bytes, static_cast<GLint>(box->Vertices().size_bytes()));

    const GlMeshCache::Buffers& again = cache.Get(box);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.Vertices, first.Vertices);
    EXPECT_EQ(cache.Size(), 1u);
}

TEST_F(GlMeshCacheTest, FreesTheBuffersOfAMeshThatIsGoneAndKeepsTheOthers) {
    std::shared_ptr<const Mesh> kept = Mesh::Box(glm::vec3(1.0f));
    std::shared_ptr<const Mesh> gone = Mesh::Icosphere(1.0f, 1);
    cache.Get(kept);
    // The buffer name is copied out, because the returned reference points into an entry that is
    // about to be freed.
    const GLuint goneVertices = cache.Get(gone).Vertices;
    gone.reset();
    cache.FreeUnused();
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_FALSE(glIsBuffer(goneVertices));
    EXPECT_TRUE(glIsBuffer(cache.Get(kept).Vertices));
}

TEST_F(GlMeshCacheTest, ANewMeshAtTheAddressOfOneThatIsGoneGetsBuffersOfItsOwn) {
    GroveTests::MeshInPlace place;
    std::shared_ptr<const Mesh> first = place.Make(*Mesh::Box(glm::vec3(1.0f)));
    const GLsizei boxIndices = cache.Get(first).IndexCount;
    const Mesh* address = first.get();
    first.reset();
    std::shared_ptr<const Mesh> second = place.Make(*Mesh::Icosphere(1.0f, 2));
    // The test proves nothing unless the address really is reused, so it stops here otherwise.
    ASSERT_EQ(second.get(), address);
    const GlMeshCache::Buffers& buffers = cache.Get(second);
    EXPECT_NE(buffers.IndexCount, boxIndices);
    EXPECT_EQ(buffers.IndexCount, static_cast<GLsizei>(second->Indices().size()));
    // Still one entry: the new mesh replaces the dead one's instead of adding to it.
    EXPECT_EQ(cache.Size(), 1u);
}

} // namespace
} // namespace Platform
