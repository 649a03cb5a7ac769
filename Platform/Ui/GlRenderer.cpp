/*
 * Draws a scene's meshes, shadows, particles and canvases with OpenGL ES 3.0. Gather flattens the
 * enabled mesh renderers into lists that do not depend on the camera, and DrawCamera then runs
 * over those lists once for each camera being drawn. The lists, the lighting and the record of the
 * GL winding live in State and are shared by Render and RenderCamera, so both must gather and set
 * the lighting before they call DrawCamera. GL errors are checked stage by stage, so that a report
 * names the stage in which the error arose.
 */
#include "Platform/Ui/GlRenderer.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Effects/GlParticleRenderer.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/CpuRenderSurface.h"
#include "Platform/Render/GlBlobShadows.h"
#include "Platform/Render/GlErrorCheck.h"
#include "Platform/Render/GlFramebufferPixels.h"
#include "Platform/Render/GlMeshCache.h"
#include "Platform/Render/GlMeshProgram.h"
#include "Platform/Render/GlPicturePresenter.h"
#include "Platform/Render/GlRenderTarget.h"
#include "Platform/Render/GlSceneShaders.h"
#include "Platform/Render/GlSkyGradient.h"
#include "Platform/Render/GlVersion.h"
#include "Platform/Render/GlWindowSurface.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Ui/GlCanvasRenderer.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstdint>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>
#include <limits>
#include <vector>

namespace Platform {

namespace {

// The scene picture's depth buffer.
constexpr int ScreenDepthBits = 24;
// Lifts a blob shadow off the ground it lies on, beside the polygon offset.
constexpr float ShadowLift = 0.005f;

// What a renderer without a material draws with.
const Material& DefaultMaterial() {
    // Built at the first call and kept for the rest of the program, so the reference stays good
    // after the call.
    static const Material white;
    return white;
}

// One mesh renderer as this frame draws it, the same for every camera.
struct DrawItem {
    // Points into the mesh cache, which must therefore not free buffers between Gather and the
    // last draw of the lists.
    const GlMeshCache::Buffers* Mesh = nullptr;
    glm::mat4 Model{1.0f};
    // The inverse transpose of the model's linear part. It keeps normals perpendicular to their
    // faces under uneven scaling: a scale of (2, 1, 1) gives the diagonal (0.5, 1, 1).
    glm::mat3 NormalMatrix{1.0f};
    glm::vec4 Colour{1.0f};
    // The middle of its bounds in world space: what transparent meshes are sorted by.
    glm::vec3 Centre{0.0f};
    bool Lit = true;
    // A mirroring transform turns its faces' winding round on screen.
    bool Mirrored = false;
};

// A render texture that this renderer gave a GL surface.
struct AttachedTarget {
    // Weak, so that being listed here does not keep a texture alive that the game has let go.
    std::weak_ptr<RenderTexture> Texture;
    // Owned by the texture's surface slot, not by this list. It may dangle once the texture is
    // gone or has another surface, so it is only compared until a match shows that it is still
    // attached.
    GlRenderTarget* Target = nullptr;
};

// The lowest height of the mesh's bounding box once transformed. The three bits of the corner
// number choose low or high on each axis: corner 5 is binary 101, so high x, low y, high z. It
// costs eight points however many vertices the mesh has, but under a rotation the box can reach
// lower than the mesh itself.
float LowestWorldY(const Mesh& mesh, const glm::mat4& model) {
    const glm::vec3& low = mesh.BoundsMin();
    const glm::vec3& high = mesh.BoundsMax();
    float lowest = std::numeric_limits<float>::max();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                              (corner & 4) ? high.z : low.z);
        lowest = std::min(lowest, (model * glm::vec4(point, 1.0f)).y);
    }
    return lowest;
}

// The loop returns in its first round, so the first enabled light decides and others are ignored.
// The camera's position is not filled in here; DrawCamera sets it for each pass.
GlMeshProgram::Lighting SceneLighting(const Scene& scene) {
    for (const Light* light : scene.Enabled<Light>()) {
        return {.ToSun = -light->Direction(),
                .SunColour = glm::vec3(light->Colour) * light->Intensity,
                .SkyColour = glm::vec3(light->SkyColour),
                .GroundColour = glm::vec3(light->GroundColour)};
    }
    // No sun: lit materials show their own colours, as unlit ones do.
    return {.SkyColour = glm::vec3(1.0f), .GroundColour = glm::vec3(1.0f)};
}

} // namespace

struct GlRenderer::State {
    // The picture starts as one pixel, and Render or RenderCamera resizes it before drawing. The
    // body runs after all the members are made, so its check covers the programs and buffers that
    // they create.
    explicit State(int samples) : Samples(samples), ScenePicture(1, 1, ScreenDepthBits, samples, Errors) {
        Errors.After("start-up", "making the programs and buffers");
    }
    // Runs before any member is destroyed, so Errors still exists while the render textures' GL
    // surfaces are replaced.
    ~State() { DetachTargets(); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void Gather(const Scene& scene);
    void GatherCameras(const Scene& scene);
    GlRenderTarget& TargetOf(const std::shared_ptr<RenderTexture>& texture);
    void DetachTargets();
    void DrawCamera(Scene& scene, const Camera& camera, GlRenderTarget& target, RenderStats& stats);
    void DrawOpaque(const GlMeshProgram& program, const std::vector<DrawItem>& items,
                    const glm::mat4& viewProjection, RenderStats& stats);
    void DrawTransparent(const glm::mat4& view, const glm::mat4& viewProjection, RenderStats& stats);
    void DrawItemMesh(const GlMeshProgram& program, const DrawItem& item, RenderStats& stats);

    // Asked for; each target takes what its formats allow.
    int Samples;
    // First: the targets below report to it.
    GlErrorCheck Errors;
    GlRenderTarget ScenePicture;
    GlMeshProgram Lit{"lit mesh", GlSceneShaders::LitFragment};
    GlMeshProgram Unlit{"unlit mesh", GlSceneShaders::UnlitFragment};
    GlBlobShadows Shadows;
    GlSkyGradient Sky;
    GlPicturePresenter Presenter;
    GlMeshCache Meshes;
    GlParticleRenderer Particles;
    Ui::GlCanvasRenderer Canvases;
    // The surfaces handed out by TargetOf, kept so that DetachTargets can take them back.
    std::vector<AttachedTarget> Targets;

    // This frame's, kept from frame to frame so that a steady frame allocates nothing.
    GlMeshProgram::Lighting Lighting;
    std::vector<DrawItem> OpaqueLit;
    std::vector<DrawItem> OpaqueUnlit;
    std::vector<DrawItem> Transparent;
    std::vector<GlBlobShadows::Shadow> ShadowList;
    std::vector<Camera*> TargetCameras;
    std::vector<Camera*> ScreenCameras;
    // View depth and index into Transparent, farthest first.
    std::vector<std::pair<float, std::uint32_t>> TransparentOrder;
    // Mirrors the winding last given to glFrontFace by the mesh drawing, which spares a GL call
    // for each mesh. The two must agree whenever DrawItemMesh is entered.
    bool FrontClockwise = true;
};

// Rebuilds the item lists and the shadow list from the scene as it stands now. Buffers are fetched
// from the cache here, so uploads happen before any camera's pass and their errors are reported as
// uploading.
void GlRenderer::State::Gather(const Scene& scene) {
    OpaqueLit.clear();
    OpaqueUnlit.clear();
    Transparent.clear();
    ShadowList.clear();
    for (const MeshRenderer* renderer : scene.Enabled<MeshRenderer>()) {
        // A mesh without indices has nothing to draw and is left out before the cache is asked for
        // its buffers; it casts no blob shadow either.
        if (!renderer->IsDrawn() || renderer->Mesh->Indices().empty()) {
            continue;
        }
        const Mesh& mesh = *renderer->Mesh;
        const Material& material = renderer->Material ? *renderer->Material : DefaultMaterial();
        DrawItem item;
        item.Mesh = &Meshes.Get(renderer->Mesh);
        item.Model = renderer->GameObject().LocalToWorld();
        const glm::mat3 linear(item.Model);
        item.NormalMatrix = glm::inverseTranspose(linear);
        // A negative determinant means an odd number of mirrored axes: a scale of (-1, 1, 1) gives
        // -1, while (-1, -1, 1) gives 1 and is merely a half turn.
        item.Mirrored = glm::determinant(linear) < 0.0f;
        item.Colour = material.BaseColour;
        item.Lit = material.Lit;
        item.Centre = glm::vec3(item.Model * glm::vec4((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f, 1.0f));
        if (material.Transparent) {
            Transparent.push_back(item);
        } else {
            (item.Lit ? OpaqueLit : OpaqueUnlit).push_back(item);
        }
        // Transparent meshes get a shadow too. It lies below the object's position in x and z, but
        // at the height of the transformed box's lowest corner, so it follows the mesh's underside
        // wherever the origin sits.
        if (renderer->ShadowRadius > 0.0f) {
            const glm::vec3 foot = renderer->GameObject().Position();
            ShadowList.push_back({{foot.x, LowestWorldY(mesh, item.Model) + ShadowLift, foot.z},
                                  renderer->ShadowRadius,
                                  std::clamp(renderer->ShadowOpacity, 0.0f, 1.0f)});
        }
    }
}

// Splits the cameras by where they draw, keeping the scene's order within each list. RenderCamera
// does not need this, since it is given its camera.
void GlRenderer::State::GatherCameras(const Scene& scene) {
    TargetCameras.clear();
    ScreenCameras.clear();
    for (Camera* camera : scene.Enabled<Camera>()) {
        (camera->Target() ? TargetCameras : ScreenCameras).push_back(camera);
    }
}

// Finds the GL surface this renderer gave the texture, or makes and attaches one. Both halves of
// the test matter: the surface may have been replaced since, and a new object may have the address
// of a freed one.
GlRenderTarget& GlRenderer::State::TargetOf(const std::shared_ptr<RenderTexture>& texture) {
    for (const AttachedTarget& attached : Targets) {
        if (&texture->Surface() == attached.Target && attached.Texture.lock() == texture) {
            return *attached.Target;
        }
    }
    auto target = std::make_unique<GlRenderTarget>(texture->Width(), texture->Height(), texture->DepthBits(),
                                                   Samples, Errors);
    // The reference is taken before the move, because the texture owns the surface from then on.
    GlRenderTarget& attached = *target;
    texture->AttachSurface(std::move(target));
    // Entries of dead textures are dropped only when a new one is added, which keeps the list from
    // growing without end.
    std::erase_if(Targets, [](const AttachedTarget& old) { return old.Texture.expired(); });
    Targets.push_back({texture, &attached});
    return attached;
}

void GlRenderer::State::DetachTargets() {
    // A render texture may outlive the renderer (and its context): it goes back to a surface in
    // memory rather than keep GL names that nobody can delete.
    for (const AttachedTarget& attached : Targets) {
        const std::shared_ptr<RenderTexture> texture = attached.Texture.lock();
        // A texture that was given a different surface in the meantime is left as it is. The lock
        // above keeps the texture alive during the exchange.
        if (texture && &texture->Surface() == attached.Target) {
            texture->AttachSurface(std::make_unique<CpuRenderSurface>(texture->Width(), texture->Height()));
        }
    }
    Targets.clear();
}

void GlRenderer::State::DrawItemMesh(const GlMeshProgram& program, const DrawItem& item, RenderStats& stats) {
    // Unmirrored meshes have clockwise front faces. A mirrored one shows its faces the other way
    // round, and culling would remove its outside unless the winding is switched.
    const bool clockwise = !item.Mirrored;
    if (clockwise != FrontClockwise) {
        glFrontFace(clockwise ? GL_CW : GL_CCW);
        FrontClockwise = clockwise;
    }
    program.Draw(*item.Mesh, item.Model, item.NormalMatrix, item.Colour);
    ++stats.DrawCalls;
    // Three indices make a triangle: a cube of 36 indices counts as 12.
    stats.Triangles += item.Mesh->IndexCount / 3;
}

void GlRenderer::State::DrawOpaque(const GlMeshProgram& program, const std::vector<DrawItem>& items,
                                   const glm::mat4& viewProjection, RenderStats& stats) {
    if (items.empty()) {
        return;
    }
    // Begun once for the whole list, because the matrix and the lighting are the same for all of
    // its items.
    program.Begin(viewProjection, Lighting);
    for (const DrawItem& item : items) {
        DrawItemMesh(program, item, stats);
    }
}

void GlRenderer::State::DrawTransparent(const glm::mat4& view, const glm::mat4& viewProjection,
                                        RenderStats& stats) {
    if (Transparent.empty()) {
        return;
    }
    TransparentOrder.clear();
    for (std::uint32_t index = 0; index < Transparent.size(); ++index) {
        // View depth grows away from the camera, so the greatest value is drawn first. Only the
        // centre is compared, so meshes that cross each other are ordered as wholes.
        const float depth = (view * glm::vec4(Transparent[index].Centre, 1.0f)).z;
        TransparentOrder.emplace_back(depth, index);
    }
    // Farthest first; equally far ones in the scene's order.
    std::sort(TransparentOrder.begin(), TransparentOrder.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target's coverage is kept: alpha 0.5 over an opaque
    // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so opaque meshes hide transparent ones, but a transparent mesh does
    // not block what is drawn after it. DrawCamera turns writing on again for the next pass.
    glDepthMask(GL_FALSE);
    const GlMeshProgram* current = nullptr;
    for (const auto& [depth, index] : TransparentOrder) {
        const DrawItem& item = Transparent[index];
        const GlMeshProgram& program = item.Lit ? Lit : Unlit;
        // Sorting by depth mixes lit and unlit items, so the program is begun again whenever it
        // changes, not once for each kind.
        if (current != &program) {
            program.Begin(viewProjection, Lighting);
            current = &program;
        }
        DrawItemMesh(program, item, stats);
    }
}

// One camera's whole pass into the target. The order carries the picture: opaque meshes fill the
// depth buffer that the later stages are tested against, and blended things must find their
// background already drawn.
void GlRenderer::State::DrawCamera(Scene& scene, const Camera& camera, GlRenderTarget& target,
                                   RenderStats& stats) {
    const glm::ivec2 size = camera.PixelSize();
    glBindFramebuffer(GL_FRAMEBUFFER, target.DrawFramebuffer());
    glViewport(0, 0, size.x, size.y);
    switch (camera.ClearMode()) {
    case ClearMode::SolidColour:
        ClearFramebuffer(target.DrawFramebuffer(), camera.Background());
        break;
    case ClearMode::Sky:
        // The clear gives the depth buffer its far plane; the sky then paints every pixel.
        ClearFramebuffer(target.DrawFramebuffer(), camera.SkyHorizon());
        Sky.Draw(camera.SkyTop(), camera.SkyHorizon());
        // Counted here because the sky's drawing is not handed the statistics.
        ++stats.DrawCalls;
        ++stats.Triangles;
        break;
    case ClearMode::Nothing:
        break;
    }
    Errors.After("scene", "clearing the camera's picture");
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * view;
    // The one part of the lighting that differs between cameras; the rest was set for the whole
    // scene.
    Lighting.CameraPosition = camera.GameObject().Position();

    // Whatever the interface's or the particles' drawing left set.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Set together with the GL call above, or DrawItemMesh could skip a switch that is needed.
    FrontClockwise = true;

    DrawOpaque(Lit, OpaqueLit, viewProjection, stats);
    DrawOpaque(Unlit, OpaqueUnlit, viewProjection, stats);
    Errors.After("scene", "drawing the opaque meshes");
    Shadows.Draw(ShadowList, viewProjection, stats);
    Errors.After("shadows", "drawing the blob shadows");
    DrawTransparent(view, viewProjection, stats);
    // The last mesh may have been a mirrored one, so the particles and canvases are given the
    // usual winding back. Unbinding the vertex array keeps their buffer bindings from changing a
    // mesh's.
    glFrontFace(GL_CW);
    glBindVertexArray(0);
    Errors.After("scene", "drawing the transparent meshes");

    Particles.Draw(scene, camera, viewProjection, stats);
    Errors.After("particles", "drawing the particle systems");
    Canvases.DrawWorld(scene, camera, viewProjection, stats);
    Errors.After("canvases", "drawing the world-space canvases");
    // Last, so that it takes in everything drawn above.
    target.Resolve();
}

GlRenderer::GlRenderer(const Settings& settings) {
    // Checked before State is built, since its members compile shaders and make GL objects at
    // once.
    RequireGlEs3(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    _state = std::make_unique<State>(settings.Samples);
}

// Defined here, where State is complete, as the unique_ptr needs in order to delete it.
GlRenderer::~GlRenderer() = default;

int GlRenderer::Samples() const {
    return _state->ScenePicture.Samples();
}

void GlRenderer::Render(Scene& scene, glm::ivec2 windowSize) {
    State& state = *_state;
    _stats = {};
    // Not this frame's: the game's or the backend's own calls, or a read-back since the last one.
    state.Errors.After("before the frame", "the GL calls made since the last frame");
    // Must come before Gather, whose items hold pointers to the cache's buffers.
    state.Meshes.FreeUnused();
    state.Gather(scene);
    state.Errors.After("scene", "uploading the meshes");
    state.GatherCameras(scene);
    state.Lighting = SceneLighting(scene);

    // Render textures are drawn before the screen's cameras, so materials and canvases on the
    // screen show this frame's pictures.
    for (const Camera* camera : state.TargetCameras) {
        state.DrawCamera(scene, *camera, state.TargetOf(camera->Target()), _stats);
    }
    const glm::ivec2 renderSize =
        scene.HasScreen() ? glm::ivec2(scene.Screen().RenderWidth(), scene.Screen().RenderHeight())
                          : windowSize;
    if (state.ScenePicture.Width() != renderSize.x || state.ScenePicture.Height() != renderSize.y) {
        state.ScenePicture.Resize(renderSize.x, renderSize.y);
    }
    for (const Camera* camera : state.ScreenCameras) {
        state.DrawCamera(scene, *camera, state.ScenePicture, _stats);
    }

    state.Presenter.Present(state.ScenePicture, windowSize);
    state.Errors.After("present", "scaling the scene picture onto the window");
    state.Canvases.DrawScreen(scene, renderSize, windowSize, _stats);
    state.Errors.After("canvases", "drawing the screen-space canvases");
}

// Draws at once and on its own, gathering the scene again because it may have changed since the
// last frame. The statistics go to a local that is dropped, which leaves the last frame's numbers
// alone.
void GlRenderer::RenderCamera(const Camera& camera) {
    Scene* scene = camera.GameObject().OwnerScene();
    if (scene == nullptr) {
        throw GameError("A camera outside a scene cannot render");
    }
    State& state = *_state;
    RenderStats stats;
    state.Errors.After("before the frame", "the GL calls made since the last frame");
    state.Gather(*scene);
    state.Errors.After("scene", "uploading the meshes");
    state.Lighting = SceneLighting(*scene);
    if (camera.Target()) {
        state.DrawCamera(*scene, camera, state.TargetOf(camera.Target()), stats);
        return;
    }
    // The scene picture takes this camera's size for the capture; Render sets it back when the
    // sizes differ.
    const glm::ivec2 size = camera.PixelSize();
    if (state.ScenePicture.Width() != size.x || state.ScenePicture.Height() != size.y) {
        state.ScenePicture.Resize(size.x, size.y);
    }
    state.DrawCamera(*scene, camera, state.ScenePicture, stats);
}

Texture2D GlRenderer::ReadWindow(glm::ivec2 windowSize) const {
    const GlWindowSurface window(windowSize);
    Texture2D picture(windowSize.x, windowSize.y);
    picture.ReadPixels(window, {0, 0, windowSize.x, windowSize.y});
    // Checked here so that a failed read is reported as one, and not at the start of the next
    // frame.
    _state->Errors.After("present", "reading the window's pixels back");
    return picture;
}

RenderSurface& GlRenderer::ScreenSurface() {
    // The reference lasts as long as the renderer, but the picture's size and contents change with
    // later drawing.
    return _state->ScenePicture;
}

} // namespace Platform
