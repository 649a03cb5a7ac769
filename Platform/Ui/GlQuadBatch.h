#pragma once

#include "Platform/Render/GlProgram.h"
#include "Platform/Render/PixelRect.h"
#include "Platform/Render/RenderStats.h"
#include "Platform/Ui/Rect.h"

#include <GLES3/gl3.h>
#include <array>
#include <cstdint>
#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <vector>

namespace Platform::Ui {

// How a quad's pixels are made from its texture and colours.
enum class QuadFill : std::uint8_t {
    // The colour alone: the quad joins any batch whatever its texture.
    Solid,
    // The texture (premultiplied RGBA) times the colour.
    Sprite,
    // A signed-distance glyph of a single-channel atlas, in the colour, with an optional outline.
    Glyph,
};

// One quad: its corners (top-left, top-right, bottom-left, bottom-right) and what fills it.
struct Quad {
    std::array<glm::vec3, 4> Corners{};
    glm::vec2 UvMin{0.0f};
    glm::vec2 UvMax{0.0f};
    // Straight alpha, 0..255.
    glm::u8vec4 Colour{255};
    glm::u8vec4 OutlineColour{0};
    // How far outside a glyph's outline its outline reaches, in texels of the distance field.
    float OutlineWidth = 0.0f;
    QuadFill Fill = QuadFill::Solid;
};

// Quads gathered into one vertex stream and drawn with one GL draw for each run of quads that
// share a texture and a scissor rectangle. Premultiplied alpha throughout: the shader premultiplies
// the colours and blending is (1, 1 - source alpha). Needs a current GL ES 3.0 context for its
// whole life; its buffers grow to the largest frame seen and are reused.
//
// Quads come in elements (an image, a text), each of one texture. An element may be drawn before
// earlier ones that it does not overlap, so that a list of rows of background, icon and label takes
// three draws rather than three a row: an element goes to the lowest layer above every earlier
// element it overlaps (the same layer when that one shares its texture and scissor), and layers
// draw in order, each grouped by texture. Elements never move across groups (a world canvas each).
class GlQuadBatch {
public:
    // A quad's corner as the shader takes it (the attribute locations in the order of the fields).
    struct Vertex {
        glm::vec3 Position;
        glm::vec2 Uv;
        glm::u8vec4 Colour;
        glm::u8vec4 OutlineColour;
        // The fill and the outline's width.
        glm::vec2 Style;
    };
    // One GL draw: a range of the stream's quads (four vertices, six indices each).
    struct Run {
        std::size_t FirstQuad = 0;
        std::size_t QuadCount = 0;
        // 0: solid quads, drawn with a white texel.
        GLuint Texture = 0;
        std::optional<PixelRect> Scissor;
    };

    GlQuadBatch();
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    // Starts an empty frame; keeps the buffers.
    void Clear();
    // Elements of a new group draw after every element of the groups before.
    void BeginGroup();
    // Starts an element of `texture` (0 for solid quads only), clipped by `scissor` (GL's window
    // pixels, bottom-left origin; none: unclipped).
    void BeginElement(GLuint texture, const std::optional<PixelRect>& scissor);
    // A quad of the current element; `bounds` is where it lies in the group's plane (window pixels
    // or a canvas's units): what tells whether elements overlap.
    void Add(const Quad& quad, const Ui::Rect& bounds);

    // Uploads the quads and draws them with positions mapped by `matrix`, blending on, and the
    // scissor test as each run asks (off afterwards). The caller sets depth and culling.
    void Draw(const glm::mat4& matrix, RenderStats& stats);

    std::size_t QuadCount() const { return _quads.size(); }
    // The draws that the last Draw made.
    std::size_t RunCount() const { return _runs.size(); }
    // The stream that the last Draw uploaded and its draws: what a benchmark's bare draw replays.
    std::span<const Vertex> Vertices() const { return _vertices; }
    std::span<const Run> Runs() const { return _runs; }

private:
    struct Element {
        int Group = 0;
        GLuint Texture = 0;
        std::optional<PixelRect> Scissor;
        std::size_t FirstQuad = 0;
        std::size_t QuadCount = 0;
        Ui::Rect Bounds;
        int Layer = 0;
    };

    static bool SameState(const Element& a, const Element& b);
    static bool DrawsBefore(const Element& a, const Element& b);
    void AssignLayers();
    void BuildStream();
    void AppendQuad(const Quad& quad);
    void EnsureCapacity(std::size_t quads);
    void SetUpAttributes() const;

    GlProgram _program;
    GLint _matrixUniform = -1;
    GLint _textureUniform = -1;
    GLuint _vertexArray = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLuint _white = 0;
    std::size_t _capacityQuads = 0;
    int _group = 0;
    std::vector<Quad> _quads;
    std::vector<Element> _elements;
    std::vector<std::size_t> _order;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<Run> _runs;
};

} // namespace Platform::Ui
