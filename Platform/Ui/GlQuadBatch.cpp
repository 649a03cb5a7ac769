/*
 * Turns the quads gathered during a frame into a vertex stream and as few draws as their overlaps
 * allow. BeginElement and Add only record; Draw does the work through BuildStream, which gives
 * elements layers, sorts them, writes their vertices and merges neighbours into runs.
 * EnsureCapacity then makes the GL buffers large enough before the stream is uploaded and each run
 * drawn. The index buffer holds one fixed pattern for all quads, so it changes only when the
 * capacity grows. Clear empties the recorded quads and elements, while the last stream and its
 * runs stay readable until the next Draw.
 */
#include "Platform/Ui/GlQuadBatch.h"

#include "Platform/Ui/GlQuadShaders.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace Platform::Ui {

namespace {

// In quads. It must not be zero, because EnsureCapacity grows by doubling.
constexpr std::size_t FirstCapacity = 256;
// Bounds the pairwise overlap test in AssignLayers, whose cost grows with the square of a group's
// elements.
constexpr std::size_t MaxReorderedElements = 1024;

bool SameScissor(const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
    // Two missing scissors are the same state; a missing one never equals a present one, whatever
    // its size.
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return a->X == b->X && a->Y == b->Y && a->Width == b->Width && a->Height == b->Height;
}

} // namespace

GlQuadBatch::GlQuadBatch() : _program("interface quads", GlQuadShaders::Vertex, GlQuadShaders::Fragment()) {
    _matrixUniform = _program.Uniform("uMatrix");
    _textureUniform = _program.Uniform("uTexture");
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // What a run of solid quads samples (and ignores): any texture would do, none is undefined.
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The vertex array records the index buffer binding and the attribute pointers, and each
    // pointer takes the array buffer bound at that moment. Both buffers must therefore be bound
    // before SetUpAttributes.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    SetUpAttributes();
    glBindVertexArray(0);
    EnsureCapacity(FirstCapacity);
}

GlQuadBatch::~GlQuadBatch() {
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void GlQuadBatch::SetUpAttributes() const {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // With an array buffer bound, GL reads this pointer argument as a byte offset into the buffer.
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, Uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, Colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, OutlineColour)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, Style)));
}

void GlQuadBatch::Clear() {
    _quads.clear();
    _elements.clear();
    _group = 0;
}

void GlQuadBatch::BeginGroup() {
    ++_group;
}

void GlQuadBatch::BeginElement(GLuint texture, const std::optional<PixelRect>& scissor) {
    // An element's quads are the contiguous range starting at the current end of _quads, which is
    // why Add can extend only the latest element.
    _elements.push_back({_group, texture, scissor, _quads.size(), 0, {}, 0});
}

void GlQuadBatch::Add(const Quad& quad, const Ui::Rect& bounds) {
    // Needs a BeginElement since the last Clear; with no element there is nothing to refer to.
    Element& element = _elements.back();
    // The first quad sets the bounds outright; merging it with the default rectangle could stretch
    // them over an area the element does not cover.
    element.Bounds = element.QuadCount == 0 ? bounds
                                            : Ui::Rect{glm::min(element.Bounds.Min, bounds.Min),
                                                       glm::max(element.Bounds.Max, bounds.Max)};
    ++element.QuadCount;
    _quads.push_back(quad);
}

bool GlQuadBatch::SameState(const Element& a, const Element& b) {
    return a.Texture == b.Texture && SameScissor(a.Scissor, b.Scissor);
}

// Within a layer: by scissor, solid quads first (they then join the first textured run), then by
// texture; otherwise in the order added.
bool GlQuadBatch::DrawsBefore(const Element& a, const Element& b) {
    const auto key = [](const Element& e) {
        // Compared from left to right, so group outranks layer and layer outranks state. Texture 0
        // sorts lowest, which puts solid quads first, and unclipped elements come before clipped
        // ones.
        return std::array<long long, 8>{e.Group,
                                        e.Layer,
                                        e.Scissor ? 1 : 0,
                                        e.Scissor ? e.Scissor->X : 0,
                                        e.Scissor ? e.Scissor->Y : 0,
                                        e.Scissor ? e.Scissor->Width : 0,
                                        e.Scissor ? e.Scissor->Height : 0,
                                        static_cast<long long>(e.Texture)};
    };
    return key(a) < key(b);
}

// Example: a background gets layer 0, an icon of another texture over it layer 1, and a label of a
// third texture over the background alone also layer 1. The next row's background, overlapping
// none of them, returns to layer 0 and can be drawn with the first. Overlapping elements share a
// layer only if they share their state, and then their sort keys tie and the order added decides,
// so painting order holds.
void GlQuadBatch::AssignLayers() {
    std::size_t groupStart = 0;
    int topLayer = 0;
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        Element& element = _elements[i];
        if (element.Group != _elements[groupStart].Group) {
            groupStart = i;
            topLayer = 0;
        }
        element.Layer = 0;
        const std::size_t position = i - groupStart;
        if (position > MaxReorderedElements) {
            // Past this many, the pairwise test would cost more than the draws it saves: the rest
            // of the group draws in the order added, each run of one state in a layer of its own
            // above everything before it.
            const Element& previous = _elements[i - 1];
            // The first element past the limit, at position 1025, always opens a new layer: the
            // one before it may sit in a low layer, beneath something this element covers. From
            // 1026 on, the previous element is already in the top layer and can be joined.
            const bool joins = position > MaxReorderedElements + 1 && SameState(previous, element);
            element.Layer = joins ? previous.Layer : topLayer + 1;
        } else {
            for (std::size_t j = groupStart; j < i; ++j) {
                const Element& earlier = _elements[j];
                if (earlier.Bounds.Overlaps(element.Bounds)) {
                    element.Layer =
                        std::max(element.Layer, earlier.Layer + (SameState(earlier, element) ? 0 : 1));
                }
            }
        }
        topLayer = std::max(topLayer, element.Layer);
    }
}

void GlQuadBatch::AppendQuad(const Quad& quad) {
    const glm::vec2 style{static_cast<float>(quad.Fill), quad.OutlineWidth};
    // In the order of Quad's corners: top-left, top-right, bottom-left, bottom-right. The index
    // pattern in EnsureCapacity relies on the same order.
    const std::array<glm::vec2, 4> uvs{
        glm::vec2(quad.UvMin.x, quad.UvMin.y), glm::vec2(quad.UvMax.x, quad.UvMin.y),
        glm::vec2(quad.UvMin.x, quad.UvMax.y), glm::vec2(quad.UvMax.x, quad.UvMax.y)};
    for (std::size_t i = 0; i < 4; ++i) {
        _vertices.push_back({quad.Corners[i], uvs[i], quad.Colour, quad.OutlineColour, style});
    }
}

void GlQuadBatch::BuildStream() {
    AssignLayers();
    // Indices are sorted rather than the elements, which keep their place so that an index still
    // tells the order added.
    _order.resize(_elements.size());
    for (std::size_t i = 0; i < _order.size(); ++i) {
        _order[i] = i;
    }
    // Ties in the order added; std::sort, unlike a stable sort, needs no buffer of its own.
    std::sort(_order.begin(), _order.end(), [this](std::size_t a, std::size_t b) {
        if (DrawsBefore(_elements[a], _elements[b])) {
            return true;
        }
        return !DrawsBefore(_elements[b], _elements[a]) && a < b;
    });
    _vertices.clear();
    _runs.clear();
    std::size_t quads = 0;
    for (const std::size_t index : _order) {
        const Element& element = _elements[index];
        if (element.QuadCount == 0) {
            continue;
        }
        // Solid quads fit a run of any texture, but the scissor must match. With one scissor,
        // textures 0, 5, 0, 5, 7 make two runs: the first four elements with texture 5, then the
        // last with 7. Runs may cross layers and groups, since the stream is already in drawing
        // order.
        const bool continues =
            !_runs.empty() && SameScissor(_runs.back().Scissor, element.Scissor) &&
            (element.Texture == 0 || _runs.back().Texture == 0 || _runs.back().Texture == element.Texture);
        if (!continues) {
            _runs.push_back({quads, 0, 0, element.Scissor});
        }
        Run& run = _runs.back();
        // A run begun by solid quads takes the texture of the first textured element to join it;
        // later solid quads leave it alone.
        if (element.Texture != 0) {
            run.Texture = element.Texture;
        }
        run.QuadCount += element.QuadCount;
        quads += element.QuadCount;
        for (std::size_t q = 0; q < element.QuadCount; ++q) {
            AppendQuad(_quads[element.FirstQuad + q]);
        }
    }
}

void GlQuadBatch::EnsureCapacity(std::size_t quads) {
    if (quads <= _capacityQuads) {
        return;
    }
    // Doubling keeps reallocations rare: from 256, a frame of 600 quads gives a capacity of 1024.
    std::size_t capacity = std::max(_capacityQuads, FirstCapacity);
    while (capacity < quads) {
        capacity *= 2;
    }
    _indices.clear();
    _indices.reserve(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
        const std::uint32_t v = q * 4;
        // Two triangles sharing the edge from top-right to bottom-left; quad 1 gets the indices 4,
        // 6, 5, 5, 6, 7.
        for (const std::uint32_t corner : {0u, 2u, 1u, 1u, 2u, 3u}) {
            _indices.push_back(v + corner);
        }
    }
    // The index buffer binding belongs to the bound vertex array, so this one is bound first to
    // avoid altering another's.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)),
                 _indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Null data only reserves storage and drops the old contents, so the vertices must be uploaded
    // after this.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * 4 * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    _capacityQuads = capacity;
}

void GlQuadBatch::Draw(const glm::mat4& matrix, RenderStats& stats) {
    BuildStream();
    // Nothing to draw: returns before any GL state is touched, with the run count at zero.
    if (_runs.empty()) {
        return;
    }
    // Must come before the upload, since glBufferSubData cannot write past the storage the buffer
    // already has.
    EnsureCapacity(_vertices.size() / 4);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                    _vertices.data());
    _program.Use();
    glUniformMatrix4fv(_matrixUniform, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(_textureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Run& run : _runs) {
        if (run.Scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(run.Scissor->X, run.Scissor->Y, run.Scissor->Width, run.Scissor->Height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, run.Texture != 0 ? run.Texture : _white);
        // The last argument is a byte offset into the index buffer: a run starting at quad 10
        // begins at 10 * 6 * 4 = 240 bytes.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.QuadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.FirstQuad * 6 * sizeof(std::uint32_t)));
        ++stats.DrawCalls;
        stats.Triangles += static_cast<std::int64_t>(run.QuadCount * 2);
    }
    // A scissor left on would also clip later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

} // namespace Platform::Ui
