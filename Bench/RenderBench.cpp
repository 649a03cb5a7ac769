// The reference scene at 540 x 960 drawn by the GL renderer on this machine's GL (llvmpipe), beside
// a bare GL draw of the same meshes with the same shaders in the same run: meshes uploaded once,
// their matrices worked out once, one program at a time and glDrawElements for each, into the same
// kind of multisampled picture, resolved and put on the window the same way. Each frame ends with
// glFinish, so that it counts the GPU's time. The frames take turns at going first; the median of
// the rounds' ratios is the budget (at most 1.3x), and the renderer's median frame at most 16.7 ms
// (60 frames a second). The bare draw's picture must match the renderer's, or it is not the same work.
#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/Budget.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/GlErrorCheck.h"
#include "Platform/Render/GlPicturePresenter.h"
#include "Platform/Render/GlProgram.h"
#include "Platform/Render/GlRenderTarget.h"
#include "Platform/Render/GlSceneShaders.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/GlRenderer.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tests/Support/ReferenceScene.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double RatioBudget = 1.3;
constexpr double FrameBudgetMilliseconds = 1000.0 / 60.0;
constexpr int Rounds = 120;
constexpr int Samples = 4;
constexpr glm::ivec2 Window = GroveTests::ReferenceScene::WindowSize;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

template <class Body>
double SecondsOf(Body body) {
    const Clock::time_point start = Clock::now();
    body();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The scene's meshes drawn by hand: everything the renderer works out each frame is worked out
// once here, and the frame is only GL calls.
class BareDraw {
public:
    BareDraw(const Platform::Scene& scene, const Platform::Camera& camera)
        : _lit("bare lit", Platform::GlSceneShaders::MeshVertex, Platform::GlSceneShaders::LitFragment),
          _unlit("bare unlit", Platform::GlSceneShaders::MeshVertex, Platform::GlSceneShaders::UnlitFragment),
          _shadow("bare shadow", Platform::GlSceneShaders::ShadowVertex,
                  Platform::GlSceneShaders::ShadowFragment),
          _picture(Window.x, Window.y, 24, Samples, _errors), _background(camera.Background()) {
        const glm::mat4 view = camera.ViewMatrix();
        _viewProjection = camera.ProjectionMatrix() * view;
        _cameraPosition = camera.GameObject().Position();
        for (const Platform::Light* light : scene.Enabled<Platform::Light>()) {
            _toSun = -light->Direction();
            _sunColour = glm::vec3(light->Colour) * light->Intensity;
            _sky = glm::vec3(light->SkyColour);
            _ground = glm::vec3(light->GroundColour);
            break;
        }
        for (const Platform::MeshRenderer* renderer : scene.Enabled<Platform::MeshRenderer>()) {
            Add(*renderer, view);
        }
        std::sort(_transparent.begin(), _transparent.end(),
                  [](const Item& a, const Item& b) { return a.Depth > b.Depth; });
        glGenVertexArrays(1, &_emptyArray);
    }

    ~BareDraw() {
        for (const auto* items : {&_opaqueLit, &_opaqueUnlit, &_transparent}) {
            for (const Item& item : *items) {
                glDeleteVertexArrays(1, &item.Array);
                glDeleteBuffers(1, &item.Vertices);
                glDeleteBuffers(1, &item.Indices);
            }
        }
        glDeleteVertexArrays(1, &_emptyArray);
    }

    void Draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, _picture.DrawFramebuffer());
        glViewport(0, 0, Window.x, Window.y);
        glClearColor(_background.x, _background.y, _background.z, _background.w);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        DrawAll(_lit, _opaqueLit);
        DrawAll(_unlit, _opaqueUnlit);
        DrawShadows();
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawAll(_lit, _transparent);
        _picture.Resolve();
        _presenter.Present(_picture, Window);
    }

    const Platform::GlRenderTarget& Picture() const { return _picture; }

private:
    struct Item {
        GLuint Array = 0;
        GLuint Vertices = 0;
        GLuint Indices = 0;
        GLsizei Count = 0;
        glm::mat4 Model{1.0f};
        glm::mat3 Normal{1.0f};
        glm::vec4 Colour{1.0f};
        float Depth = 0.0f;
    };
    struct Shadow {
        glm::vec3 Centre;
        float Radius;
        float Opacity;
    };

    void Add(const Platform::MeshRenderer& renderer, const glm::mat4& view) {
        const Platform::Mesh& mesh = *renderer.Mesh;
        const Platform::Material& material = *renderer.Material;
        Item item;
        Upload(mesh, item);
        item.Model = renderer.GameObject().LocalToWorld();
        item.Normal = glm::inverseTranspose(glm::mat3(item.Model));
        item.Colour = material.BaseColour;
        const glm::vec3 centre(item.Model * glm::vec4((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f, 1.0f));
        item.Depth = (view * glm::vec4(centre, 1.0f)).z;
        if (material.Transparent) {
            // The reference scene's glass is all lit.
            _transparent.push_back(item);
        } else {
            (material.Lit ? _opaqueLit : _opaqueUnlit).push_back(item);
        }
        if (renderer.ShadowRadius > 0.0f) {
            float lowest = std::numeric_limits<float>::max();
            for (const Platform::MeshVertex& vertex : mesh.Vertices()) {
                lowest = std::min(lowest, (item.Model * glm::vec4(vertex.Position, 1.0f)).y);
            }
            const glm::vec3 foot = renderer.GameObject().Position();
            _shadows.push_back(
                {{foot.x, lowest + 0.005f, foot.z}, renderer.ShadowRadius, renderer.ShadowOpacity});
        }
    }

    static void Upload(const Platform::Mesh& mesh, Item& item) {
        glGenVertexArrays(1, &item.Array);
        glGenBuffers(1, &item.Vertices);
        glGenBuffers(1, &item.Indices);
        glBindVertexArray(item.Array);
        glBindBuffer(GL_ARRAY_BUFFER, item.Vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size_bytes()),
                     mesh.Vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, item.Indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size_bytes()),
                     mesh.Indices().data(), GL_STATIC_DRAW);
        constexpr auto Stride = static_cast<GLsizei>(sizeof(Platform::MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(24));
        glBindVertexArray(0);
        item.Count = static_cast<GLsizei>(mesh.Indices().size());
    }

    void DrawAll(const Platform::GlProgram& program, const std::vector<Item>& items) const {
        program.Use();
        glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(_viewProjection));
        glUniform3fv(program.Uniform("uToSun"), 1, glm::value_ptr(_toSun));
        glUniform3fv(program.Uniform("uSunColour"), 1, glm::value_ptr(_sunColour));
        glUniform3fv(program.Uniform("uSkyColour"), 1, glm::value_ptr(_sky));
        glUniform3fv(program.Uniform("uGroundColour"), 1, glm::value_ptr(_ground));
        glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(_cameraPosition));
        const GLint model = program.Uniform("uModel");
        const GLint normal = program.Uniform("uNormalMatrix");
        const GLint colour = program.Uniform("uBaseColour");
        for (const Item& item : items) {
            glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(item.Model));
            glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(item.Normal));
            glUniform4fv(colour, 1, glm::value_ptr(item.Colour));
            glBindVertexArray(item.Array);
            glDrawElements(GL_TRIANGLES, item.Count, GL_UNSIGNED_INT, nullptr);
        }
    }

    void DrawShadows() const {
        _shadow.Use();
        glUniformMatrix4fv(_shadow.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(_viewProjection));
        glBindVertexArray(_emptyArray);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        for (const Shadow& shadow : _shadows) {
            glUniform3fv(_shadow.Uniform("uCentre"), 1, glm::value_ptr(shadow.Centre));
            glUniform1f(_shadow.Uniform("uRadius"), shadow.Radius);
            glUniform1f(_shadow.Uniform("uOpacity"), shadow.Opacity);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    // Before the render target, which reports into it as it is made.
    Platform::GlErrorCheck _errors;
    Platform::GlProgram _lit;
    Platform::GlProgram _unlit;
    Platform::GlProgram _shadow;
    Platform::GlRenderTarget _picture;
    Platform::GlPicturePresenter _presenter;
    glm::vec4 _background;
    glm::mat4 _viewProjection{1.0f};
    glm::vec3 _cameraPosition{0.0f};
    glm::vec3 _toSun{0.0f, 1.0f, 0.0f};
    glm::vec3 _sunColour{0.0f};
    glm::vec3 _sky{1.0f};
    glm::vec3 _ground{1.0f};
    std::vector<Item> _opaqueLit;
    std::vector<Item> _opaqueUnlit;
    std::vector<Item> _transparent;
    std::vector<Shadow> _shadows;
    GLuint _emptyArray = 0;
};

// The share of pixels where the two pictures differ by more than a few steps in some channel.
double DifferingShare(const Platform::RenderSurface& a, const Platform::RenderSurface& b) {
    Platform::Texture2D first(a.Width(), a.Height());
    first.ReadPixels(a, {0, 0, a.Width(), a.Height()});
    Platform::Texture2D second(b.Width(), b.Height());
    second.ReadPixels(b, {0, 0, b.Width(), b.Height()});
    long differing = 0;
    for (std::size_t at = 0; at < first.Pixels().size(); at += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(int(first.Pixels()[at + c]) - int(second.Pixels()[at + c])) > 4) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(first.Pixels().size() / 4);
}

std::string Describe(double ratio, double rendererMs, double bareMs) {
    std::ostringstream text;
    text.precision(3);
    text << "the renderer's frame is " << ratio << "x the bare draw (budget " << RatioBudget
         << "x): renderer " << rendererMs << " ms, bare " << bareMs << " ms";
    return text.str();
}

void ReferenceSceneBesideBareDraw(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GroveTests::OffscreenGlContext context(Window, 0);
    Platform::HeadlessPlayer player({.ScreenWidth = Window.x, .ScreenHeight = Window.y});
    player.Start();
    Platform::Camera& camera = GroveTests::ReferenceScene::BuildCamera(player.Scene());
    GroveTests::ReferenceScene::BuildMeshes(player.Scene());
    Platform::GlRenderer renderer({.Samples = Samples});
    BareDraw bare(player.Scene(), camera);
    // Shaders compiled for their states, buffers uploaded, vectors at their size.
    for (int warm = 0; warm < 3; ++warm) {
        renderer.Render(player.Scene(), Window);
        bare.Draw();
    }
    glFinish();

    std::vector<double> rendererFrames;
    std::vector<double> bareFrames;
    std::vector<double> ratios;
    rendererFrames.reserve(Rounds);
    bareFrames.reserve(Rounds);
    ratios.reserve(Rounds);
    std::uint64_t rendererAllocations = 0;
    std::uint64_t bareAllocations = 0;
    bool rendererFirst = true;
    for (auto _ : state) {
        double rendererSeconds = 0;
        double bareSeconds = 0;
        const auto runRenderer = [&] {
            const std::uint64_t before = ThisThreadAllocationCount();
            rendererSeconds = SecondsOf([&] { renderer.Render(player.Scene(), Window); });
            rendererAllocations += ThisThreadAllocationCount() - before;
        };
        const auto runBare = [&] {
            const std::uint64_t before = ThisThreadAllocationCount();
            bareSeconds = SecondsOf([&] { bare.Draw(); });
            bareAllocations += ThisThreadAllocationCount() - before;
        };
        if (rendererFirst) {
            runRenderer();
            runBare();
        } else {
            runBare();
            runRenderer();
        }
        rendererFirst = !rendererFirst;
        rendererFrames.push_back(rendererSeconds);
        bareFrames.push_back(bareSeconds);
        ratios.push_back(rendererSeconds / bareSeconds);
        state.SetIterationTime(rendererSeconds);
    }

    renderer.Render(player.Scene(), Window);
    const double differing = DifferingShare(renderer.ScreenSurface(), bare.Picture());
    if (differing > 0.001) {
        state.SkipWithError(("the bare draw's picture differs from the renderer's in " +
                             std::to_string(differing * 100) + " % of its pixels: not the same work")
                                .c_str());
        return;
    }
    const double ratio = Median(ratios);
    const double rendererMs = Median(rendererFrames) * 1e3;
    const double bareMs = Median(bareFrames) * 1e3;
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["renderer_ms"] = rendererMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["ratio"] = ratio;
    state.counters["draw_calls"] = renderer.LastFrameStats().DrawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.LastFrameStats().Triangles);
    state.counters["allocations_per_frame"] = static_cast<double>(rendererAllocations) / iterations;
    state.counters["bare_allocations_per_frame"] = static_cast<double>(bareAllocations) / iterations;
    // Mesa allocates inside the GL calls of both; what the renderer adds is its own.
    if (!CheckNoAllocations(state,
                            rendererAllocations > bareAllocations ? rendererAllocations - bareAllocations : 0,
                            "the renderer, beyond the bare draw's GL calls,")) {
        return;
    }
    if (ratio > RatioBudget) {
        state.SkipWithError(Describe(ratio, rendererMs, bareMs).c_str());
        return;
    }
    CheckTime(state, rendererMs, FrameBudgetMilliseconds, "a frame of the reference scene", "ms");
}

BENCHMARK(ReferenceSceneBesideBareDraw)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole reference scene, with the interface over it and a particle burst in the middle of its
// life: what a frame of the game draws besides the meshes. At most 16.7 ms (60 frames a second).
void WholeReferenceScene(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GroveTests::OffscreenGlContext context(Window, 0);
    Platform::HeadlessPlayer player({.ScreenWidth = Window.x, .ScreenHeight = Window.y});
    player.Start();
    GroveTests::ReferenceScene::BuildWhole(player.Scene());
    player.Step(12);
    Platform::GlRenderer renderer({.Samples = Samples});
    for (int warm = 0; warm < 3; ++warm) {
        renderer.Render(player.Scene(), Window);
    }
    glFinish();
    std::vector<double> frames;
    frames.reserve(Rounds);
    for (auto _ : state) {
        const double seconds = SecondsOf([&] { renderer.Render(player.Scene(), Window); });
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    const double frameMs = Median(frames) * 1e3;
    state.counters["frame_ms"] = frameMs;
    state.counters["draw_calls"] = renderer.LastFrameStats().DrawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.LastFrameStats().Triangles);
    CheckTime(state, frameMs, FrameBudgetMilliseconds, "a frame of the whole reference scene", "ms");
}

BENCHMARK(WholeReferenceScene)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
