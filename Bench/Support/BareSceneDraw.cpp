/*
 * Takes one snapshot of a scene as plain GL objects and values, then replays it on each Draw
 * without walking the scene again. The constructor reads the camera, the first enabled light and
 * the drawn meshes, and sorts the meshes into lists by how they are drawn; with the interface
 * asked for, it also keeps the canvas quads. Draw fills an offscreen picture, presents it to the
 * window and lays the screen quads on top. A change to the scene after construction does not show.
 * Construction, drawing and destruction all need the same GL context to be current.
 */
#include "Bench/Support/BareSceneDraw.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/GlSceneShaders.h"
#include "Platform/Render/GlWindowSurface.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Ui/GlQuadShaders.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

namespace {

using Platform::GlProgram;
using Platform::Ui::GlQuadBatch;

constexpr int DepthBits = 24;
// As the renderer lifts a shadow off the ground it lies on.
constexpr float ShadowLift = 0.005f;

// The picture may differ in size from the window: a scene with a screen gives its own render size,
// and only a scene without one falls back to the window's.
glm::ivec2 RenderSizeOf(const Platform::Scene& scene, glm::ivec2 windowSize) {
    return scene.HasScreen() ? glm::ivec2(scene.Screen().RenderWidth(), scene.Screen().RenderHeight())
                             : windowSize;
}

// The lowest corner of the mesh's bounds, as the renderer puts a shadow at the foot.
float LowestWorldY(const Platform::Mesh& mesh, const glm::mat4& model) {
    const glm::vec3& low = mesh.BoundsMin();
    const glm::vec3& high = mesh.BoundsMax();
    float lowest = std::numeric_limits<float>::max();
    // The bits of `corner` choose low or high for each axis: 5 is binary 101, so high.x, low.y,
    // high.z. All eight are tried because a rotation can bring any of them to the bottom.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                              (corner & 4) ? high.z : low.z);
        lowest = std::min(lowest, (model * glm::vec4(point, 1.0f)).y);
    }
    return lowest;
}

// The vertex array records the index buffer bound while it is bound, and each attribute records
// the GL_ARRAY_BUFFER of its moment. So the array is bound first and unbound last, and drawing
// later needs only the array.
void UploadMesh(const Platform::Mesh& mesh, GLuint array, GLuint vertices, GLuint indices) {
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size_bytes()),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size_bytes()),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // The byte offsets below follow from the layout: three floats take bytes 0 to 11, three more
    // 12 to 23, and four begin at 24. A change to MeshVertex must be carried over here by hand.
    constexpr auto Stride = static_cast<GLsizei>(sizeof(Platform::MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(24));
    glBindVertexArray(0);
}

// Works on whichever vertex array and GL_ARRAY_BUFFER are bound, so Upload binds both first. The
// two colours are four bytes each and normalised, so that 255 reaches the shader as 1.0.
void SetQuadAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(GlQuadBatch::Vertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlQuadBatch::Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlQuadBatch::Vertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GlQuadBatch::Vertex, Colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(GlQuadBatch::Vertex, OutlineColour)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlQuadBatch::Vertex, Style)));
}

} // namespace

BareSceneDraw::BareSceneDraw(Platform::Scene& scene, const Platform::Camera& camera, glm::ivec2 windowSize,
                             int samples, bool interface)
    : _lit("bare lit", Platform::GlSceneShaders::MeshVertex, Platform::GlSceneShaders::LitFragment),
      _unlit("bare unlit", Platform::GlSceneShaders::MeshVertex, Platform::GlSceneShaders::UnlitFragment),
      _shadow("bare shadow", Platform::GlSceneShaders::ShadowVertex,
              Platform::GlSceneShaders::ShadowFragment),
      _skyProgram("bare sky", Platform::GlSceneShaders::SkyVertex, Platform::GlSceneShaders::SkyFragment),
      _quads("bare quads", Platform::Ui::GlQuadShaders::Vertex, Platform::Ui::GlQuadShaders::Fragment()),
      _picture(RenderSizeOf(scene, windowSize).x, RenderSizeOf(scene, windowSize).y, DepthBits, samples,
               _errors),
      _window(windowSize), _viewport(camera.PixelSize()) {
    // With a sky, `_background` holds the horizon colour: Draw clears with it and DrawSky passes
    // it on as uHorizon.
    _skyClear = camera.ClearMode() == Platform::ClearMode::Sky;
    _background = _skyClear ? camera.SkyHorizon() : camera.Background();
    _skyTop = camera.SkyTop();
    const glm::mat4 view = camera.ViewMatrix();
    _viewProjection = camera.ProjectionMatrix() * view;
    _cameraPosition = camera.GameObject().Position();
    // Only the first enabled light counts, hence the break. Without one, the light members keep
    // their initial values.
    for (const Platform::Light* light : scene.Enabled<Platform::Light>()) {
        _toSun = -light->Direction();
        _sunColour = glm::vec3(light->Colour) * light->Intensity;
        _sky = glm::vec3(light->SkyColour);
        _ground = glm::vec3(light->GroundColour);
        break;
    }
    for (const Platform::MeshRenderer* renderer : scene.Enabled<Platform::MeshRenderer>()) {
        if (renderer->IsDrawn() && !renderer->Mesh->Indices().empty()) {
            Add(*renderer, view);
        }
    }
    // Farthest first; equally far ones in the scene's order.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const Item& a, const Item& b) { return a.Depth > b.Depth; });
    // The sky and shadow draws use no vertex buffers. Binding an array with no attributes enabled
    // keeps them from reading those of the mesh drawn before.
    glGenVertexArrays(1, &_emptyArray);
    // One white pixel, bound by DrawQuads for runs whose Texture is 0.
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Comes after the view projection has been set, since the world canvases are drawn and stored
    // with it.
    if (interface) {
        CaptureInterface(scene, camera);
    }
    _errors.After("bare draw", "uploading the scene");
}

// Item and QuadStream hold bare GL names and are copied freely, so nothing is freed until here,
// where each name is deleted once. Shadows own no GL objects.
BareSceneDraw::~BareSceneDraw() {
    for (const auto* items : {&_opaqueLit, &_opaqueUnlit, &_transparent}) {
        for (const Item& item : *items) {
            glDeleteVertexArrays(1, &item.Array);
            glDeleteBuffers(1, &item.Vertices);
            glDeleteBuffers(1, &item.Indices);
        }
    }
    for (const auto* stream : {&_worldQuads, &_screenQuads}) {
        if (*stream) {
            glDeleteVertexArrays(1, &(*stream)->Array);
            glDeleteBuffers(1, &(*stream)->Vertices);
            glDeleteBuffers(1, &(*stream)->Indices);
        }
    }
    glDeleteTextures(1, &_white);
    glDeleteVertexArrays(1, &_emptyArray);
}

// Copies all that a draw needs into an Item, so that Draw never touches the renderer, mesh or
// material again.
void BareSceneDraw::Add(const Platform::MeshRenderer& renderer, const glm::mat4& view) {
    static const Platform::Material white;
    const Platform::Mesh& mesh = *renderer.Mesh;
    const Platform::Material& material = renderer.Material ? *renderer.Material : white;
    Item item;
    glGenVertexArrays(1, &item.Array);
    glGenBuffers(1, &item.Vertices);
    glGenBuffers(1, &item.Indices);
    UploadMesh(mesh, item.Array, item.Vertices, item.Indices);
    item.Count = static_cast<GLsizei>(mesh.Indices().size());
    item.Model = renderer.GameObject().LocalToWorld();
    const glm::mat3 linear(item.Model);
    // The inverse transpose keeps normals at right angles to a surface scaled unevenly: a scale of
    // (2, 1, 1) gives (0.5, 1, 1). It needs a matrix that can be inverted, so no axis may have
    // scale zero.
    item.Normal = glm::inverseTranspose(linear);
    // A negative determinant means that the transform mirrors, as a scale of (-1, 1, 1) does,
    // which turns the winding of each triangle round. DrawItem makes up for it.
    item.Mirrored = glm::determinant(linear) < 0.0f;
    item.Colour = material.BaseColour;
    item.Lit = material.Lit;
    const glm::vec3 centre(item.Model * glm::vec4((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f, 1.0f));
    // The depth of the centre of the bounds along the view axis; the constructor's sort puts the
    // greatest first.
    item.Depth = (view * glm::vec4(centre, 1.0f)).z;
    // Transparent meshes share one list whether lit or not, since their order matters across both.
    // Opaque ones can go in any order, so they are grouped by program to switch only once.
    if (material.Transparent) {
        _transparent.push_back(item);
    } else {
        (item.Lit ? _opaqueLit : _opaqueUnlit).push_back(item);
    }
    if (renderer.ShadowRadius > 0.0f) {
        // The shadow lies under the object's own position, at the height of the mesh's lowest
        // corner. A transparent mesh gets one too.
        const glm::vec3 foot = renderer.GameObject().Position();
        _shadows.push_back({{foot.x, LowestWorldY(mesh, item.Model) + ShadowLift, foot.z},
                            renderer.ShadowRadius,
                            std::clamp(renderer.ShadowOpacity, 0.0f, 1.0f)});
    }
}

// The canvas renderer lays the quads out once, into the picture (drawn over by every frame), and
// its batch's streams are kept as they were uploaded.
void BareSceneDraw::CaptureInterface(Platform::Scene& scene, const Platform::Camera& camera) {
    _canvases = std::make_unique<Platform::Ui::GlCanvasRenderer>();
    // These two draws serve only to fill the batch, so their counts are thrown away and Draw
    // counts its own.
    Platform::RenderStats ignored;
    glBindFramebuffer(GL_FRAMEBUFFER, _picture.DrawFramebuffer());
    _canvases->DrawWorld(scene, camera, _viewProjection, ignored);
    // Uploaded before DrawScreen, after which LastBatch gives the screen's quads instead.
    _worldQuads = Upload(_canvases->LastBatch(), _viewProjection);
    const glm::ivec2 renderSize(_picture.Width(), _picture.Height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _canvases->DrawScreen(scene, renderSize, _window, ignored);
    // Window pixels with the origin at the top left and y downwards: in a window of 540 x 960, (0,
    // 0) goes to clip (-1, 1) and (540, 960) to (1, -1).
    const glm::mat4 pixelsToClip =
        glm::ortho(0.0f, static_cast<float>(_window.x), static_cast<float>(_window.y), 0.0f, -1.0f, 1.0f);
    _screenQuads = Upload(_canvases->LastBatch(), pixelsToClip);
}

BareSceneDraw::QuadStream BareSceneDraw::Upload(const GlQuadBatch& batch, const glm::mat4& matrix) const {
    QuadStream stream;
    stream.Matrix = matrix;
    // The runs are copied, so the stream outlives the batch's next use.
    stream.Runs.assign(batch.Runs().begin(), batch.Runs().end());
    const std::size_t quads = batch.Vertices().size() / 4;
    std::vector<std::uint32_t> indices;
    indices.reserve(quads * 6);
    for (std::uint32_t q = 0; q < quads; ++q) {
        // Four vertices make two triangles that share the edge from corner 1 to corner 2. Quad 1
        // gives the indices 4, 6, 5 and 5, 6, 7.
        for (const std::uint32_t corner : {0u, 2u, 1u, 1u, 2u, 3u}) {
            indices.push_back(q * 4 + corner);
        }
    }
    glGenVertexArrays(1, &stream.Array);
    glGenBuffers(1, &stream.Vertices);
    glGenBuffers(1, &stream.Indices);
    glBindVertexArray(stream.Array);
    glBindBuffer(GL_ARRAY_BUFFER, stream.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Vertices().size_bytes()),
                 batch.Vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    SetQuadAttributes();
    glBindVertexArray(0);
    return stream;
}

// Sets the GL state it depends on at every step, because another renderer may have drawn in the
// same context since the last frame.
void BareSceneDraw::Draw() {
    _stats = {};
    glBindFramebuffer(GL_FRAMEBUFFER, _picture.DrawFramebuffer());
    glViewport(0, 0, _viewport.x, _viewport.y);
    // glClear obeys both the scissor and the depth mask, so a clip or a mask left over from
    // earlier would leave part of the picture uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(_background.x, _background.y, _background.z, _background.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (_skyClear) {
        DrawSky();
    }
    // Set again after the clear because DrawSky turns depth testing, depth writes and culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces are clockwise here, the reverse of GL's default. `_frontClockwise` must follow
    // each glFrontFace call, as DrawItem trusts it instead of asking GL.
    glFrontFace(GL_CW);
    _frontClockwise = true;
    // Opaque meshes go first to fill the depth buffer; the blended shadows and transparent meshes
    // are then tested against it and mix with the colours already there.
    DrawMeshes(_lit, _opaqueLit);
    DrawMeshes(_unlit, _opaqueUnlit);
    DrawShadows();
    DrawTransparent();
    if (_worldQuads) {
        // World quads ignore depth, so they cover the meshes even where a mesh is nearer.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        DrawQuads(*_worldQuads);
    }
    // The samples must be resolved before the picture can be presented.
    _picture.Resolve();
    _presenter.Present(_picture, _window);
    // Drawn after Present so that they land in the window and not in the picture. DrawQuads binds
    // no framebuffer and sets no viewport: it relies on those that Present leaves.
    if (_screenQuads) {
        glDepthMask(GL_FALSE);
        DrawQuads(*_screenQuads);
        glDepthMask(GL_TRUE);
    }
}

void BareSceneDraw::DrawSky() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _skyProgram.Use();
    glUniform4fv(_skyProgram.Uniform("uTop"), 1, glm::value_ptr(_skyTop));
    glUniform4fv(_skyProgram.Uniform("uHorizon"), 1, glm::value_ptr(_background));
    glBindVertexArray(_emptyArray);
    // A single triangle without vertex data. Since no depth is written, every mesh drawn later can
    // cover it.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.DrawCalls;
    ++_stats.Triangles;
}

// Sets what is the same for all items of a program and looks up the rest once. The locations
// returned belong to this program and are of use only while it is current.
BareSceneDraw::MeshUniforms BareSceneDraw::BeginMeshes(const GlProgram& program) const {
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(_viewProjection));
    glUniform3fv(program.Uniform("uToSun"), 1, glm::value_ptr(_toSun));
    glUniform3fv(program.Uniform("uSunColour"), 1, glm::value_ptr(_sunColour));
    glUniform3fv(program.Uniform("uSkyColour"), 1, glm::value_ptr(_sky));
    glUniform3fv(program.Uniform("uGroundColour"), 1, glm::value_ptr(_ground));
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(_cameraPosition));
    return {program.Uniform("uModel"), program.Uniform("uNormalMatrix"), program.Uniform("uBaseColour")};
}

void BareSceneDraw::DrawItem(const MeshUniforms& uniforms, const Item& item) {
    // Equal values mean that the winding is wrong for this item: a mirrored one needs GL_CCW, a
    // plain one GL_CW. Two mirrored items in a row therefore cost one switch, not two.
    if (item.Mirrored == _frontClockwise) {
        _frontClockwise = !item.Mirrored;
        glFrontFace(_frontClockwise ? GL_CW : GL_CCW);
    }
    glUniformMatrix4fv(uniforms.Model, 1, GL_FALSE, glm::value_ptr(item.Model));
    glUniformMatrix3fv(uniforms.Normal, 1, GL_FALSE, glm::value_ptr(item.Normal));
    glUniform4fv(uniforms.Colour, 1, glm::value_ptr(item.Colour));
    glBindVertexArray(item.Array);
    glDrawElements(GL_TRIANGLES, item.Count, GL_UNSIGNED_INT, nullptr);
    ++_stats.DrawCalls;
    _stats.Triangles += item.Count / 3;
}

void BareSceneDraw::DrawMeshes(const GlProgram& program, const std::vector<Item>& items) {
    if (items.empty()) {
        return;
    }
    const MeshUniforms uniforms = BeginMeshes(program);
    for (const Item& item : items) {
        DrawItem(uniforms, item);
    }
}

void BareSceneDraw::DrawTransparent() {
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque picture stays opaque: 0.5 over 1 gives 0.5 +
    // 0.5 * 1 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested but not written, so one transparent mesh cannot hide another.
    glDepthMask(GL_FALSE);
    const GlProgram* current = nullptr;
    MeshUniforms uniforms;
    for (const Item& item : _transparent) {
        const GlProgram& program = item.Lit ? _lit : _unlit;
        // The order by depth may mix lit and unlit items, so the program changes only where
        // neighbours differ. The first item always sets it, as `current` starts null.
        if (current != &program) {
            uniforms = BeginMeshes(program);
            current = &program;
        }
        DrawItem(uniforms, item);
    }
    // The last item may have been mirrored; GL and the flag are put back together.
    glFrontFace(GL_CW);
    _frontClockwise = true;
}

void BareSceneDraw::DrawShadows() {
    if (_shadows.empty()) {
        return;
    }
    _shadow.Use();
    glUniformMatrix4fv(_shadow.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(_viewProjection));
    glBindVertexArray(_emptyArray);
    // With culling off, the winding of the strip does not matter.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the shadow towards the viewer in depth, which together with ShadowLift
    // keeps it from flickering against the ground.
    glPolygonOffset(-1.0f, -4.0f);
    const GLint centre = _shadow.Uniform("uCentre");
    const GLint radius = _shadow.Uniform("uRadius");
    const GLint opacity = _shadow.Uniform("uOpacity");
    for (const Shadow& shadow : _shadows) {
        glUniform3fv(centre, 1, glm::value_ptr(shadow.Centre));
        glUniform1f(radius, shadow.Radius);
        glUniform1f(opacity, shadow.Opacity);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++_stats.DrawCalls;
        _stats.Triangles += 2;
    }
    // Blending stays on and depth writes stay off; DrawTransparent, which comes next, sets both
    // itself.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

void BareSceneDraw::DrawQuads(const QuadStream& stream) {
    if (stream.Runs.empty()) {
        return;
    }
    _quads.Use();
    glUniformMatrix4fv(_quads.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(stream.Matrix));
    glUniform1i(_quads.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // The source factor of one expects colours already multiplied by their alpha, unlike the mesh
    // passes.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(stream.Array);
    for (const GlQuadBatch::Run& run : stream.Runs) {
        // Each run sets or clears the scissor itself, so the clip of one run never carries over to
        // the next.
        if (run.Scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(run.Scissor->X, run.Scissor->Y, run.Scissor->Width, run.Scissor->Height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, run.Texture != 0 ? run.Texture : _white);
        // The last argument is a byte offset into the index buffer: a run from quad 3 starts at 3
        // * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.QuadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.FirstQuad * 6 * sizeof(std::uint32_t)));
        ++_stats.DrawCalls;
        _stats.Triangles += static_cast<std::int64_t>(run.QuadCount * 2);
    }
    // Left on, the last run's clip would also cut whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Reads what the window holds at the moment, so call it after Draw. Each call makes a new texture
// of the window's size.
Platform::Texture2D BareSceneDraw::ReadWindow() const {
    const Platform::GlWindowSurface window(_window);
    Platform::Texture2D picture(_window.x, _window.y);
    picture.ReadPixels(window, {0, 0, _window.x, _window.y});
    return picture;
}
