#pragma once

#include "Platform/Core/Listed.h"
#include "Platform/Ui/CanvasItem.h"
#include "Platform/Ui/CanvasSpace.h"
#include "Platform/Ui/Rect.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace Platform {
class ComponentRegistry;
class Scene;
} // namespace Platform

namespace Platform::Ui {

class PointerTarget;
class RectTransform;
class ScrollView;

// The root of a tree of widgets (objects with a RectTransform below this object).
//
// On the screen, the canvas is the reference resolution of 1080 x 1920 units scaled to the
// screen's rendering resolution: matching its width (Match 0), its height (Match 1) or a blend
// (in between, on a logarithmic scale so that halving one side counts as doubling the other). With
// FitInside it takes the smaller of the two ratios instead, so that the whole reference rectangle
// fits on any screen's shape (a landscape window, a tall phone) and Match plays no part. The canvas
// then spans the whole screen in units, so its height or width follows the screen's shape.
//
// In the world, the canvas is WorldSize units, centred on its object and turned with it, each unit
// WorldUnitsPerUnit world units long; FaceCamera tells the renderer to turn it to the camera.
//
// Widgets are drawn parents before children, siblings in order; the pointer tests them the other
// way round. Canvases draw in SortOrder (ties in the order they were enabled). The canvas's own
// object is the root rect, not a widget: a background goes on a child.
class Canvas : public ComponentOf<Canvas, Listed<Canvas>> {
public:
    static constexpr glm::vec2 ReferenceResolution{1080.0f, 1920.0f};

    Canvas() = default;
    // A copy keeps the settings and lays its own tree out afresh.
    Canvas(const Canvas& other);

    CanvasSpace Space() const { return _space; }
    void SetSpace(CanvasSpace space);
    float Match() const { return _match; }
    // Raises std::invalid_argument outside 0..1.
    void SetMatch(float match);
    bool FitInside() const { return _fitInside; }
    void SetFitInside(bool fit);
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    const glm::vec2& WorldSize() const { return _worldSize; }
    void SetWorldSize(const glm::vec2& size);
    float WorldUnitsPerUnit() const { return _worldUnitsPerUnit; }
    // Raises std::invalid_argument unless positive.
    void SetWorldUnitsPerUnit(float length);
    bool FaceCamera() const { return _faceCamera; }
    void SetFaceCamera(bool face) { _faceCamera = face; }
    // Whether the scene's nearer meshes hide a world canvas (true), or it shows over everything,
    // as a floating label that must stay readable does (false).
    bool DepthTested() const { return _depthTested; }
    void SetDepthTested(bool tested) { _depthTested = tested; }

    // Screen pixels per unit (1 in the world); the canvas's size in units.
    float ScaleFactor();
    glm::vec2 Size();
    // The world position of a point of a world canvas (in its units), as its object stands.
    glm::vec3 WorldPoint(const glm::vec2& point);

    // Lays the tree out if anything changed since the last layout; a no-op otherwise.
    void UpdateLayout();
    void MarkLayoutDirty() { _dirty = true; }
    bool LayoutDirty() const { return _dirty; }
    // How many layouts have run.
    std::uint64_t LayoutCount() const { return _layoutCount; }
    // The widgets in drawing order, from an up-to-date layout.
    std::span<const CanvasItem> Items();

    // What a press at `screenPoint` (pixels, top left) goes to: the receiver of the topmost widget
    // that takes the pointer there and shows there through its scroll views; null when none, or on
    // a world canvas or a disabled one.
    PointerTarget* HitTest(const glm::vec2& screenPoint);
    // The topmost widget itself that takes the pointer there (its receiver may be an ancestor).
    const CanvasItem* HitItem(const glm::vec2& screenPoint);
    // The same over every enabled screen canvas of `scene`, topmost canvas first.
    static PointerTarget* HitTest(const Platform::Scene& scene, const glm::vec2& screenPoint);

    static void Register(ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }

private:
    void CheckSettings() const;
    glm::ivec2 ScreenSize() const;
    float ComputeScale(glm::ivec2 screen) const;
    void LayOut();
    void LayOutChildren(const Platform::GameObject& parent, const Ui::Rect& parentRect, const Ui::Rect& clip,
                        bool clipped, PointerTarget* receiver, const ItemLook& look);

    CanvasSpace _space = CanvasSpace::Screen;
    float _match = 0.5f;
    bool _fitInside = false;
    int _sortOrder = 0;
    glm::vec2 _worldSize{400.0f, 100.0f};
    float _worldUnitsPerUnit = 0.005f;
    bool _faceCamera = true;
    bool _depthTested = true;

    bool _dirty = true;
    std::uint64_t _layoutCount = 0;
    glm::ivec2 _laidOutScreen{0, 0};
    float _scale = 1.0f;
    glm::vec2 _size{0.0f};
    std::vector<CanvasItem> _items;
    std::vector<PointerTarget*> _targets;
};

} // namespace Platform::Ui
