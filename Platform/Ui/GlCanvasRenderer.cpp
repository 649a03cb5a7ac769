/*
 * Draws a scene's canvases by turning their laid-out items into textured quads, collecting these
 * in one batch and handing the batch to GL. Both entry points gather the enabled canvases of one
 * space, give each a sort key, sort, add the items and draw; they differ in the key, in the frame
 * that maps units to positions and in how scroll views clip. Screen canvases clip with a scissor,
 * world canvases by cutting the quads. The batch, texture caches and canvas list live in State and
 * are reused from call to call. Both change GL's depth, culling and blend state and set it again
 * before they return.
 */
#include "Platform/Ui/GlCanvasRenderer.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/Sprite.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/GlTextureCache.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/GlGlyphTextures.h"
#include "Platform/Ui/GlQuadBatch.h"
#include "Platform/Ui/GlyphAtlas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace Platform::Ui {

namespace {

// Where a canvas's units land: a point (x, y) of the canvas is Origin + AxisX * x + AxisY * y, in
// window pixels on the screen and in world units in the world.
struct CanvasFrame {
    glm::vec3 Origin{0.0f};
    glm::vec3 AxisX{1.0f, 0.0f, 0.0f};
    glm::vec3 AxisY{0.0f, 1.0f, 0.0f};
    // From units to the plane in which the batch tells overlapping quads: window pixels on the
    // screen, the canvas's own units in the world.
    glm::vec2 BoundsScale{1.0f};
    glm::vec2 BoundsOffset{0.0f};

    glm::vec3 At(const glm::vec2& point) const { return Origin + AxisX * point.x + AxisY * point.y; }

    // The frame in which a widget of that look is drawn: its points scaled and moved first.
    CanvasFrame With(const ItemLook& look) const {
        // A point p lands where the outer frame puts look.Offset + p * look.Scale. The bounds go
        // through the same scaling and shift; otherwise the batch would compare overlaps at places
        // where the quads are not drawn. With a scale of 2 and an offset of (10, 0), the point (5,
        // 0) is drawn where (20, 0) would have been.
        return {At(look.Offset), AxisX * look.Scale, AxisY * look.Scale, BoundsScale * look.Scale,
                BoundsOffset + look.Offset * BoundsScale};
    }
};

glm::vec4 Faded(glm::vec4 colour, float alpha) {
    colour.w *= alpha;
    return colour;
}

// A quad's rect in canvas units with the part of the texture it shows.
struct UnitQuad {
    Ui::Rect Rect;
    glm::vec2 UvMin{0.0f};
    glm::vec2 UvMax{1.0f};
};

glm::u8vec4 ColourBytes(const glm::vec4& colour) {
    // The half rounds to nearest, as the conversion to bytes truncates: 0.5 becomes 127.5 + 0.5 =
    // 128. Clamping comes first, so the largest value is 255.5, which still fits as 255.
    const glm::vec4 scaled = glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f;
    return glm::u8vec4(scaled);
}

// Cuts a quad down to `clip`, its texture coordinates with it; false when nothing is left.
bool ClipQuad(UnitQuad& quad, const Ui::Rect& clip) {
    const Ui::Rect kept = quad.Rect.Intersection(clip);
    if (kept.Empty()) {
        return false;
    }
    // The size is a divisor, so the quad must not be empty; AddQuad checks that before it calls
    // here.
    const glm::vec2 size = quad.Rect.Size();
    const glm::vec2 uvSize = quad.UvMax - quad.UvMin;
    const glm::vec2 from = (kept.Min - quad.Rect.Min) / size;
    const glm::vec2 to = (kept.Max - quad.Rect.Min) / size;
    // UvMax is set first because both lines start from the old UvMin. For a quad from 0 to 100 cut
    // to 25..75 with coordinates 0..1, from is 0.25 and to is 0.75, and these become the new
    // coordinates.
    quad.UvMax = quad.UvMin + uvSize * to;
    quad.UvMin = quad.UvMin + uvSize * from;
    quad.Rect = kept;
    return true;
}

// The window's pixels of a canvas rect in GL's scissor terms (bottom-left origin).
PixelRect ScissorOf(const Ui::Rect& clip, const glm::vec2& pixelsPerUnit, glm::ivec2 windowSize) {
    // Each far edge is clamped to no less than its near edge, so a clip outside the window gives a
    // size of 0 and never a negative one, which glScissor rejects. In a window 1000 pixels high, a
    // clip from 100 to 300 measured from the top starts at 1000 - 300 = 700 from the bottom and is
    // 200 high.
    const int left = std::clamp(static_cast<int>(std::lround(clip.Min.x * pixelsPerUnit.x)), 0, windowSize.x);
    const int right =
        std::clamp(static_cast<int>(std::lround(clip.Max.x * pixelsPerUnit.x)), left, windowSize.x);
    const int top = std::clamp(static_cast<int>(std::lround(clip.Min.y * pixelsPerUnit.y)), 0, windowSize.y);
    const int bottom =
        std::clamp(static_cast<int>(std::lround(clip.Max.y * pixelsPerUnit.y)), top, windowSize.y);
    return {left, windowSize.y - bottom, right - left, bottom - top};
}

void Restore(GLenum capability, GLboolean wasEnabled) {
    if (wasEnabled == GL_TRUE) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Where a sliced image cuts its rect (in units) and its sprite (in texture coordinates) along one
// axis: the two borders, shrunk together when the rect is shorter than both.
struct SliceLines {
    std::array<float, 4> At;
    std::array<float, 4> Uv;
};

// With a rect from 0 to 30, a sprite of 64 pixels, borders of 20 and one unit per pixel, the
// borders need 40 units, so both shrink by 0.75 to 15. The cuts are then 0, 15, 15, 30 and the
// centre has no width. The texture cuts stay at 20/64 and 44/64: the borders are squeezed, not
// cropped.
SliceLines SliceAxis(float from, float to, float pixels, float nearPixels, float farPixels,
                     float unitsPerPixel) {
    // Borders wider than the sprite are limited so that the texture cuts stay in order: borders of
    // 8 and 8 on 10 pixels become 8 and 2.
    const float nearSide = std::min(nearPixels, pixels);
    const float farSide = std::min(farPixels, pixels - nearSide);
    float nearUnits = nearSide * unitsPerPixel;
    float farUnits = farSide * unitsPerPixel;
    const float length = to - from;
    if (nearUnits + farUnits > length) {
        const float shrink = length / (nearUnits + farUnits);
        nearUnits *= shrink;
        farUnits *= shrink;
    }
    return {{from, from + nearUnits, to - farUnits, to},
            {0.0f, nearSide / pixels, 1.0f - farSide / pixels, 1.0f}};
}

// The ranges are the C0 controls, which include line breaks and tabs, then delete and the C1
// controls.
bool IsControl(char32_t codepoint) {
    return codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
}

} // namespace

struct GlCanvasRenderer::State {
    GlQuadBatch Batch;
    GlTextureCache Sprites;
    GlGlyphTextures Glyphs;
    // The canvases to draw, with what orders them; ties keep the order in which they were listed.
    struct Listed {
        Ui::Canvas* Canvas = nullptr;
        double Key = 0.0;
        // The place in the gathered list, which settles equal keys.
        std::size_t Index = 0;
    };
    std::vector<Listed> Canvases;
    // The scissor of the item being added. AddCanvas sets it for each item, and AddImage and
    // AddText pass it on with their element.
    std::optional<PixelRect> ItemScissor;

    void GatherCanvases(Scene& scene, CanvasSpace space);
    // By key, without the allocation of a stable sort.
    void SortCanvases();
    void AddCanvas(Canvas& canvas, const CanvasFrame& frame, const std::optional<glm::vec2>& scissorScale,
                   glm::ivec2 windowSize);
    void AddQuad(UnitQuad quad, const CanvasFrame& frame, const std::optional<Ui::Rect>& clip, Quad& style);
    void AddImage(Image& image, const glm::vec4& tint, const Ui::Rect& rect, const CanvasFrame& frame,
                  const std::optional<Ui::Rect>& clip);
    void AddItem(const CanvasItem& item, const CanvasFrame& frame, const std::optional<Ui::Rect>& cut);
    // Nine quads of one element: corners, edges and centre.
    void AddSliced(const Image& image, const Ui::Rect& rect, const CanvasFrame& frame,
                   const std::optional<Ui::Rect>& clip, Quad& style);
    void AddText(Text& text, float alpha, const Ui::Rect& rect, const CanvasFrame& frame,
                 const std::optional<Ui::Rect>& clip);
};

void GlCanvasRenderer::State::GatherCanvases(Scene& scene, CanvasSpace space) {
    // The scene's asset folder ships the glyph atlases.
    if (scene.HasAssets()) {
        Glyphs.ReadFrom(scene.Assets().Root());
    }
    Canvases.clear();
    for (Canvas* canvas : scene.Enabled<Canvas>()) {
        if (canvas->Space() == space) {
            // The key is a placeholder until the caller fills it in, which has to happen before
            // SortCanvases.
            Canvases.push_back({canvas, 0.0, Canvases.size()});
        }
    }
}

void GlCanvasRenderer::State::SortCanvases() {
    std::sort(Canvases.begin(), Canvases.end(), [](const Listed& a, const Listed& b) {
        // No two indices are equal, so the unstable std::sort still has just one possible result.
        return a.Key != b.Key ? a.Key < b.Key : a.Index < b.Index;
    });
}

// The quad is a copy, so clipping it leaves the caller's rect alone. The style is shared by all
// quads of an element: only its corners and texture coordinates are overwritten here, while colour
// and fill carry over.
void GlCanvasRenderer::State::AddQuad(UnitQuad quad, const CanvasFrame& frame,
                                      const std::optional<Ui::Rect>& clip, Quad& style) {
    if (quad.Rect.Empty() || (clip && !ClipQuad(quad, *clip))) {
        return;
    }
    const Ui::Rect& r = quad.Rect;
    // The corner order is top left, top right, bottom left, bottom right, in the canvas's own
    // sense of up.
    style.Corners = {frame.At(r.Min), frame.At({r.Max.x, r.Min.y}), frame.At({r.Min.x, r.Max.y}),
                     frame.At(r.Max)};
    style.UvMin = quad.UvMin;
    style.UvMax = quad.UvMax;
    Batch.Add(style, {r.Min * frame.BoundsScale + frame.BoundsOffset,
                      r.Max * frame.BoundsScale + frame.BoundsOffset});
}

void GlCanvasRenderer::State::AddImage(Image& image, const glm::vec4& tint, const Ui::Rect& rect,
                                       const CanvasFrame& frame, const std::optional<Ui::Rect>& clip) {
    const GLuint texture = Sprites.TextureOf(image.Sprite());
    Quad style;
    style.Colour = ColourBytes(image.Colour() * tint);
    // Without a texture the image is still drawn, as a plain rectangle in its colour.
    style.Fill = texture != 0 ? QuadFill::Sprite : QuadFill::Solid;
    // Tested on the rounded byte, so an alpha too faint to show is dropped as well, before an
    // element is begun for it.
    if (style.Colour.w == 0) {
        return;
    }
    Batch.BeginElement(texture, ItemScissor);
    // Without pixels (headless) the slices would all be the one colour: a single quad says the same.
    if (texture != 0 && image.Sliced()) {
        AddSliced(image, rect, frame, clip, style);
        return;
    }
    AddQuad({rect, glm::vec2(0.0f), glm::vec2(1.0f)}, frame, clip, style);
}

// The sprite is dereferenced without a check, so call this only for an image that has one;
// AddImage does so only after getting a texture for it. The border holds left, top, right and
// bottom in x, y, z and w, in sprite pixels.
void GlCanvasRenderer::State::AddSliced(const Image& image, const Ui::Rect& rect, const CanvasFrame& frame,
                                        const std::optional<Ui::Rect>& clip, Quad& style) {
    const Platform::Sprite& sprite = *image.Sprite();
    const glm::vec4& border = image.Border();
    const SliceLines columns = SliceAxis(rect.Min.x, rect.Max.x, static_cast<float>(sprite.Width()), border.x,
                                         border.z, image.BorderScale());
    const SliceLines rows = SliceAxis(rect.Min.y, rect.Max.y, static_cast<float>(sprite.Height()), border.y,
                                      border.w, image.BorderScale());
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            AddQuad({{{columns.At[column], rows.At[row]}, {columns.At[column + 1], rows.At[row + 1]}},
                     {columns.Uv[column], rows.Uv[row]},
                     {columns.Uv[column + 1], rows.Uv[row + 1]}},
                    frame, clip, style);
        }
    }
}

void GlCanvasRenderer::State::AddText(Text& text, float alpha, const Ui::Rect& rect, const CanvasFrame& frame,
                                      const std::optional<Ui::Rect>& clip) {
    const FontFace face = text.Bold() ? FontFace::Bold : FontFace::Regular;
    const GlyphAtlas& atlas = Glyphs.Atlas(face);
    const GLuint texture = Glyphs.Texture(face);
    // Glyph sizes, offsets and the outline are measured in atlas texels, and this factor turns
    // them into canvas units at the text's font size.
    const float unitsPerTexel = GlyphAtlas::ScaleFor(text.FontSize());
    Quad style;
    style.Fill = QuadFill::Glyph;
    style.Colour = ColourBytes(Faded(text.Colour(), alpha));
    if (text.OutlineWidth() > 0.0f) {
        style.OutlineColour = ColourBytes(Faded(text.OutlineColour(), alpha));
        // The field reaches Padding texels out; a texel short of that keeps the outline's edge smooth.
        style.OutlineWidth =
            std::min(text.OutlineWidth() / unitsPerTexel, static_cast<float>(GlyphAtlas::Padding) - 1.0f);
    }
    // Text with a transparent fill is still drawn when its outline shows.
    if (style.Colour.w == 0 && style.OutlineColour.w == 0) {
        return;
    }
    // The whole text is one element, since all its glyphs come from the one atlas texture of its
    // face.
    Batch.BeginElement(texture, ItemScissor);
    for (const LaidOutGlyph& laid : text.Glyphs()) {
        if (IsControl(laid.Codepoint)) {
            continue;
        }
        const AtlasGlyph& glyph = atlas.Find(laid.Codepoint);
        // Compared by address: Find hands out the fallback itself for a codepoint the atlas lacks.
        // The codepoint is noted and the fallback glyph is drawn in its place.
        if (&glyph == &atlas.Fallback()) {
            Glyphs.NoteMissing(laid.Codepoint);
        }
        // A glyph without texels has nothing to draw; the laid-out origins of its neighbours
        // already account for its width.
        if (glyph.Texels.Width == 0 || glyph.Texels.Height == 0) {
            continue;
        }
        const glm::vec2 topLeft = rect.Min + laid.Origin + glyph.Offset * unitsPerTexel;
        const glm::vec2 size =
            glm::vec2(static_cast<float>(glyph.Texels.Width), static_cast<float>(glyph.Texels.Height)) *
            unitsPerTexel;
        AddQuad({{topLeft, topLeft + size}, glyph.UvMin, glyph.UvMax}, frame, clip, style);
    }
}

void GlCanvasRenderer::State::AddCanvas(Canvas& canvas, const CanvasFrame& frame,
                                        const std::optional<glm::vec2>& scissorScale, glm::ivec2 windowSize) {
    for (const CanvasItem& item : canvas.Items()) {
        if (!item.Visible()) {
            continue;
        }
        // On the screen the scissor clips; in the world the quads themselves are cut to the viewport.
        std::optional<Ui::Rect> cut;
        // Cleared for each item, or an unclipped widget would inherit the scissor of the one
        // before it.
        ItemScissor.reset();
        if (scissorScale && item.Clipped) {
            ItemScissor = ScissorOf(item.Clip, *scissorScale, windowSize);
        } else if (item.Clipped) {
            cut = item.Clip;
        }
        AddItem(item, frame, cut);
    }
}

void GlCanvasRenderer::State::AddItem(const CanvasItem& item, const CanvasFrame& canvasFrame,
                                      const std::optional<Ui::Rect>& cut) {
    const ItemLook& look = item.Look;
    // A widget that is fully faded or scaled to nothing is skipped before its components are
    // looked up.
    if (look.Alpha <= 0.0f || look.Scale <= 0.0f) {
        return;
    }
    const CanvasFrame frame = canvasFrame.With(look);
    const GameObject& object = item.Transform->GameObject();
    // The image is added before the text, so on an object with both the text lies on top.
    Image* image = object.GetComponent<Image>();
    if (image != nullptr && image->Enabled()) {
        // A button shows its state by tinting the image beside it.
        const Button* button = object.GetComponent<Button>();
        // A disabled button leaves the image at its own colour.
        const glm::vec4 tint = button != nullptr && button->Enabled() ? button->Tint() : glm::vec4(1.0f);
        AddImage(*image, Faded(tint, look.Alpha), item.Rect, frame, cut);
    }
    Text* text = object.GetComponent<Text>();
    if (text != nullptr && text->Enabled() && !text->String().empty()) {
        AddText(*text, look.Alpha, item.Rect, frame, cut);
    }
}

GlCanvasRenderer::GlCanvasRenderer() : _state(std::make_unique<State>()) {}
GlCanvasRenderer::~GlCanvasRenderer() = default;

void GlCanvasRenderer::DrawScreen(Scene& scene, glm::ivec2 renderSize, glm::ivec2 windowSize,
                                  RenderStats& stats) {
    State& state = *_state;
    state.Sprites.Sweep();
    state.GatherCanvases(scene, CanvasSpace::Screen);
    for (State::Listed& listed : state.Canvases) {
        // Ascending order puts the highest SortOrder last and so on top.
        listed.Key = listed.Canvas->SortOrder();
    }
    state.SortCanvases();
    state.Batch.Clear();
    // A canvas's scale counts rendering pixels, while this pass draws in window pixels. Rendering
    // at 540 x 960 into a window of 1080 x 1920 gives a ratio of 2, so a canvas scale of 0.5
    // becomes 1 window pixel per unit. The lower bound of 1 avoids dividing by a render size of 0.
    const glm::vec2 windowPerRender = glm::vec2(windowSize) / glm::vec2(glm::max(renderSize, glm::ivec2(1)));
    for (const State::Listed& listed : state.Canvases) {
        const glm::vec2 pixelsPerUnit = windowPerRender * listed.Canvas->ScaleFactor();
        const CanvasFrame frame{
            glm::vec3(0.0f), {pixelsPerUnit.x, 0.0f, 0.0f}, {0.0f, pixelsPerUnit.y, 0.0f}, pixelsPerUnit};
        state.AddCanvas(*listed.Canvas, frame, pixelsPerUnit, windowSize);
    }
    // Read before anything is changed, so that both can be put back after the draw.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glViewport(0, 0, windowSize.x, windowSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The interface is layered by drawing order alone, so it neither tests nor writes depth.
    glDepthMask(GL_FALSE);
    // Bottom and top are swapped, which puts y = 0 at the window's upper edge as in canvas units.
    const glm::mat4 pixelsToClip = glm::ortho(0.0f, static_cast<float>(windowSize.x),
                                              static_cast<float>(windowSize.y), 0.0f, -1.0f, 1.0f);
    state.Batch.Draw(pixelsToClip, stats);
    // Blending and depth writes are not read beforehand: the caller gets blending off and depth
    // writes on, whatever was set before. Depth writes matter for the next frame, because glClear
    // leaves the depth buffer alone while they are off.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    Restore(GL_DEPTH_TEST, depthTest);
    Restore(GL_CULL_FACE, culling);
}

void GlCanvasRenderer::DrawWorld(Scene& scene, const Camera& camera, const glm::mat4& viewProjection,
                                 RenderStats& stats) {
    State& state = *_state;
    state.Sprites.Sweep();
    state.GatherCanvases(scene, CanvasSpace::World);
    // Returns before any GL state is touched; the batch keeps what it last held.
    if (state.Canvases.empty()) {
        return;
    }
    const glm::quat cameraTurn = camera.GameObject().Rotation();
    const glm::vec3 eye = camera.GameObject().Position();
    const glm::vec3 forward = cameraTurn * glm::vec3(0.0f, 0.0f, 1.0f);
    // Blended without depth writes: the farthest first.
    for (State::Listed& listed : state.Canvases) {
        // Depth is measured along the camera's forward axis, not as a straight distance. Negating
        // it makes the ascending sort start with the farthest: depths of 5 and 20 give keys of -5
        // and -20, so the canvas at 20 is drawn first.
        listed.Key = -glm::dot(listed.Canvas->GameObject().Position() - eye, forward);
    }
    state.SortCanvases();
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The depth-tested canvases first, then those that show over everything.
    for (const bool depthTested : {true, false}) {
        // Each pass has its own batch because the depth test can only change between draws.
        // Afterwards the batch holds just the second pass, the canvases that ignore depth.
        state.Batch.Clear();
        for (const State::Listed& listed : state.Canvases) {
            Canvas* canvas = listed.Canvas;
            if (canvas->DepthTested() != depthTested) {
                continue;
            }
            const glm::quat turn = canvas->FaceCamera() ? cameraTurn : canvas->GameObject().Rotation();
            const float length = canvas->WorldUnitsPerUnit();
            // The canvas's y runs down while the world's runs up, hence the negative length.
            CanvasFrame frame{glm::vec3(0.0f), turn * glm::vec3(length, 0.0f, 0.0f),
                              turn * glm::vec3(0.0f, -length, 0.0f)};
            const glm::vec2 size = canvas->Size();
            // Steps back half the size along both axes, so that the canvas is centred on its
            // object. With 400 x 100 units of 0.005 the top-left corner lies 1 to the left and
            // 0.25 above.
            frame.Origin = canvas->GameObject().Position() - frame.AxisX * (size.x / 2.0f) -
                           frame.AxisY * (size.y / 2.0f);
            // Bounds are in each canvas's own units and say nothing about overlap between two
            // canvases, so every canvas gets a group of its own.
            state.Batch.BeginGroup();
            // Without a scissor scale, AddCanvas cuts the quads to the viewport instead: a turned
            // canvas has no upright pixel rectangle to clip to. The window size is then not read.
            state.AddCanvas(*canvas, frame, std::nullopt, {0, 0});
        }
        (depthTested ? glEnable : glDisable)(GL_DEPTH_TEST);
        state.Batch.Draw(viewProjection, stats);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    Restore(GL_DEPTH_TEST, depthTest);
    Restore(GL_CULL_FACE, culling);
}

std::span<const char32_t> GlCanvasRenderer::MissingGlyphs() const {
    return _state->Glyphs.Missing();
}

std::size_t GlCanvasRenderer::SpriteTextureCount() const {
    return _state->Sprites.Size();
}

long GlCanvasRenderer::SpriteUploads() const {
    return _state->Sprites.Uploads();
}

// What the latest draw left in the batch. It is refilled by the next DrawScreen or DrawWorld, so
// read it before then.
const GlQuadBatch& GlCanvasRenderer::LastBatch() const {
    return _state->Batch;
}

} // namespace Platform::Ui
