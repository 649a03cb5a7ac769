#pragma once

#include "Platform/Render/GlErrorCheck.h"
#include "Platform/Render/GlPicturePresenter.h"
#include "Platform/Render/GlProgram.h"
#include "Platform/Render/GlRenderTarget.h"
#include "Platform/Render/RenderStats.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Ui/GlCanvasRenderer.h"
#include "Platform/Ui/GlQuadBatch.h"

#include <GLES3/gl3.h>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class Camera;
class MeshRenderer;
class Scene;
} // namespace Platform

// A scene's frame drawn by hand, as the GL renderer would draw it for one camera: everything the
// renderer works out each frame (matrices, order, shadows, the interface's quads) is worked out once
// here, so that a frame is only GL calls with the renderer's own shaders. The sky, the opaque
// meshes, the blob shadows, the transparent meshes, the world's canvases that show over everything,
// the picture put on the window, then the screen's canvases. What the renderer's frame is measured
// beside: the difference is what the renderer costs.
class BareSceneDraw {
public:
    // The scene as it stands now, seen by `camera`, into a picture of the screen's rendering size
    // with `samples` samples, onto a window of `windowSize` pixels. With `interface`, the
    // canvases' quads as the canvas renderer lays them out now.
    BareSceneDraw(Platform::Scene& scene, const Platform::Camera& camera, glm::ivec2 windowSize, int samples,
                  bool interface);
    ~BareSceneDraw();
    BareSceneDraw(const BareSceneDraw&) = delete;
    BareSceneDraw& operator=(const BareSceneDraw&) = delete;

    void Draw();
    // What the last Draw drew, counted as the renderer counts it.
    const Platform::RenderStats& Stats() const { return _stats; }
    Platform::Texture2D ReadWindow() const;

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
        bool Lit = true;
        bool Mirrored = false;
    };
    struct Shadow {
        glm::vec3 Centre;
        float Radius;
        float Opacity;
    };
    // One batch of the interface's quads, uploaded once.
    struct QuadStream {
        GLuint Array = 0;
        GLuint Vertices = 0;
        GLuint Indices = 0;
        glm::mat4 Matrix{1.0f};
        std::vector<Platform::Ui::GlQuadBatch::Run> Runs;
    };

    void Add(const Platform::MeshRenderer& renderer, const glm::mat4& view);
    void CaptureInterface(Platform::Scene& scene, const Platform::Camera& camera);
    QuadStream Upload(const Platform::Ui::GlQuadBatch& batch, const glm::mat4& matrix) const;
    void DrawSky();
    void DrawMeshes(const Platform::GlProgram& program, const std::vector<Item>& items);
    void DrawTransparent();
    void DrawShadows();
    void DrawQuads(const QuadStream& stream);
    struct MeshUniforms {
        GLint Model = -1;
        GLint Normal = -1;
        GLint Colour = -1;
    };
    // Makes the program current with the camera's and the light's uniforms.
    MeshUniforms BeginMeshes(const Platform::GlProgram& program) const;
    void DrawItem(const MeshUniforms& uniforms, const Item& item);

    // Before the render target, which reports into it as it is made.
    Platform::GlErrorCheck _errors;
    Platform::GlProgram _lit;
    Platform::GlProgram _unlit;
    Platform::GlProgram _shadow;
    Platform::GlProgram _skyProgram;
    Platform::GlProgram _quads;
    Platform::GlRenderTarget _picture;
    Platform::GlPicturePresenter _presenter;
    glm::ivec2 _window;
    glm::ivec2 _viewport;
    bool _skyClear = false;
    glm::vec4 _background{0.0f};
    glm::vec4 _skyTop{0.0f};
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
    GLuint _white = 0;
    bool _frontClockwise = true;
    // The interface's textures (sprites, glyph atlases) are the ones this laid out with.
    std::unique_ptr<Platform::Ui::GlCanvasRenderer> _canvases;
    std::optional<QuadStream> _worldQuads;
    std::optional<QuadStream> _screenQuads;
    Platform::RenderStats _stats;
};
