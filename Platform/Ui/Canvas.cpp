/*
 * Turns a tree of RectTransforms into a flat list of items in drawing order, and answers pointer
 * hits from that list. The setters that affect rects and the enable hooks only mark the layout
 * dirty; the queries call UpdateLayout first, which rebuilds when the flag is set or the screen
 * has another size than last time. A rebuild refills the items together with one shared list of
 * pointer targets, into which each item holds an index range. Hit tests walk the items backwards,
 * so what is drawn last is hit first.
 */
#include "Platform/Ui/Canvas.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Ui/CanvasSpaceCodec.h"
#include "Platform/Ui/PointerTarget.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <stdexcept>

namespace Platform::Ui {

namespace {

// NaN fails both comparisons and so counts as invalid too.
bool ValidMatch(float match) {
    return match >= 0.0f && match <= 1.0f;
}

bool ValidWorldLength(float length) {
    return std::isfinite(length) && length > 0.0f;
}

// What one object brings to the layout, found in one pass over its components.
struct WidgetParts {
    RectTransform* Transform = nullptr;
    // Set only from an active and enabled scroll view, so a disabled one neither clips nor fits
    // its content.
    ScrollView* Scroll = nullptr;
    // Set by a disabled Canvas as well: its tree stays out of the outer layout either way.
    bool OwnCanvas = false;
};

} // namespace

// The layout members take their defaults, dirty and empty, because the other canvas's items and
// targets point at widgets of its own tree.
Canvas::Canvas(const Canvas& other)
    : ComponentOf(other), _space(other._space), _match(other._match), _fitInside(other._fitInside),
      _sortOrder(other._sortOrder), _worldSize(other._worldSize),
      _worldUnitsPerUnit(other._worldUnitsPerUnit), _faceCamera(other._faceCamera),
      _depthTested(other._depthTested) {}

void Canvas::SetSpace(CanvasSpace space) {
    if (space != _space) {
        _space = space;
        MarkLayoutDirty();
    }
}

void Canvas::SetMatch(float match) {
    if (!ValidMatch(match)) {
        throw std::invalid_argument(
            "a canvas matches the screen's width (0), height (1) or a blend in between");
    }
    if (match != _match) {
        _match = match;
        MarkLayoutDirty();
    }
}

void Canvas::SetFitInside(bool fit) {
    if (fit != _fitInside) {
        _fitInside = fit;
        MarkLayoutDirty();
    }
}

void Canvas::SetWorldSize(const glm::vec2& size) {
    if (!ValidWorldLength(size.x) || !ValidWorldLength(size.y)) {
        throw std::invalid_argument("a world canvas has a finite size above 0 in both directions");
    }
    if (size != _worldSize) {
        _worldSize = size;
        MarkLayoutDirty();
    }
}

// Nothing is marked dirty here: rects are kept in units, and the length only enters when units are
// turned into world positions.
void Canvas::SetWorldUnitsPerUnit(float length) {
    if (!ValidWorldLength(length)) {
        throw std::invalid_argument("a world canvas's unit has a positive length");
    }
    _worldUnitsPerUnit = length;
}

// Repeats the setters' checks on the stored values, since the fields in Register bind straight to
// the members. The error names the object's path so that the faulty canvas can be found.
void Canvas::CheckSettings() const {
    if (!ValidMatch(_match) || !ValidWorldLength(_worldUnitsPerUnit)) {
        std::ostringstream message;
        message << "canvas " << GameObject().Path() << ": a match of " << _match
                << " (0..1) or a world unit of " << _worldUnitsPerUnit << " (above 0) lays nothing out";
        throw GameError(message.str());
    }
    // A template sets the size without the setter's check.
    if (!ValidWorldLength(_worldSize.x) || !ValidWorldLength(_worldSize.y)) {
        std::ostringstream message;
        message << "canvas " << GameObject().Path() << ": a world size of " << _worldSize.x << " x "
                << _worldSize.y << " (finite, above 0) lays nothing out";
        throw GameError(message.str());
    }
}

void Canvas::OnCreate() {
    CheckSettings();
}

// A world canvas reports a constant (0, 0), so a resized screen never makes UpdateLayout lay it
// out again.
glm::ivec2 Canvas::ScreenSize() const {
    if (_space != CanvasSpace::Screen) {
        return {0, 0};
    }
    const Platform::Screen& screen = Scene().Screen();
    return {screen.RenderWidth(), screen.RenderHeight()};
}

float Canvas::ComputeScale(glm::ivec2 screen) const {
    if (_space != CanvasSpace::Screen) {
        return 1.0f;
    }
    if (_fitInside) {
        return std::min(static_cast<float>(screen.x) / ReferenceResolution.x,
                        static_cast<float>(screen.y) / ReferenceResolution.y);
    }
    // The blend is of logarithms, so it multiplies rather than averages. A 2160 x 1920 screen
    // gives byWidth 1 and byHeight 0; with a match of 0.5 the scale is 2^0.5, about 1.41.
    // FitInside would give min(2, 1) = 1 for the same screen.
    const float byWidth = std::log2(static_cast<float>(screen.x) / ReferenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(screen.y) / ReferenceResolution.y);
    // An out-of-range match becomes an even blend, so the result stays between the two ratios.
    const float match = ValidMatch(_match) ? _match : 0.5f;
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void Canvas::UpdateLayout() {
    const glm::ivec2 screen = ScreenSize();
    // Comparing sizes here means that nobody has to tell the canvas about a resize.
    if (_dirty || screen != _laidOutScreen) {
        _laidOutScreen = screen;
        LayOut();
    }
}

float Canvas::ScaleFactor() {
    UpdateLayout();
    return _scale;
}

glm::vec2 Canvas::Size() {
    UpdateLayout();
    return _size;
}

std::span<const CanvasItem> Canvas::Items() {
    UpdateLayout();
    return _items;
}

// With the default size of 400 x 100 and 0.005 per unit, the point (400, 0) is (200, -50) units
// from the centre, which becomes (1, 0.25, 0) before the object's rotation. FaceCamera plays no
// part: this is the object's own rotation, not the one the renderer may draw with.
glm::vec3 Canvas::WorldPoint(const glm::vec2& point) {
    UpdateLayout();
    // Units run right and down from the top-left corner; the world's y runs up.
    const glm::vec2 fromCentre = (point - _size / 2.0f) * _worldUnitsPerUnit;
    return GameObject().Position() + GameObject().Rotation() * glm::vec3(fromCentre.x, -fromCentre.y, 0.0f);
}

void Canvas::LayOut() {
    // Cleared before the walk, so a mark made while widgets are being placed survives and leads to
    // another layout.
    _dirty = false;
    ++_layoutCount;
    _items.clear();
    _targets.clear();
    _scale = ComputeScale(_laidOutScreen);
    // A 540 x 1200 screen matched by width has a scale of 0.5 and so spans 1080 x 2400 units.
    _size = _space == CanvasSpace::Screen ? glm::vec2(_laidOutScreen) / _scale : _worldSize;
    const Ui::Rect root{glm::vec2(0.0f), _size};
    // The canvas's own transform learns its rect but gets no item, so it is neither drawn nor hit.
    if (auto* own = GameObject().GetComponent<RectTransform>()) {
        own->_rect = root;
        own->_parentRect = root;
        own->_laidOutBy = Ref<Canvas>(this);
    }
    LayOutChildren(GameObject(), root, root, false, nullptr, ItemLook{});
}

// Walks depth first and adds each widget before its children, which is what makes the list a
// drawing order. The clip, receiver and look are handed down, so an item can be drawn and tested
// without climbing to its ancestors.
void Canvas::LayOutChildren(const Platform::GameObject& parent, const Ui::Rect& parentRect,
                            const Ui::Rect& clip, bool clipped, PointerTarget* receiver,
                            const ItemLook& look) {
    for (const auto& child : parent.Children()) {
        if (!child->ActiveInHierarchy() || child->BeingDestroyed()) {
            continue;
        }
        WidgetParts parts;
        // This widget's targets are pushed one after another from here, before any child adds its
        // own, so they form one unbroken range.
        const auto firstTarget = static_cast<std::uint32_t>(_targets.size());
        PointerTarget* ownReceiver = nullptr;
        for (const auto& component : child->Components()) {
            if (auto* transform = dynamic_cast<RectTransform*>(component.get())) {
                parts.Transform = transform;
            } else if (auto* target = dynamic_cast<PointerTarget*>(component.get())) {
                if (target->IsActiveAndEnabled()) {
                    _targets.push_back(target);
                    // The first receiving target in component order wins when an object has
                    // several.
                    if (ownReceiver == nullptr && target->ReceivesPointer()) {
                        ownReceiver = target;
                    }
                    if (auto* scroll = target->AsScrollView()) {
                        parts.Scroll = scroll;
                    }
                }
            } else if (dynamic_cast<Canvas*>(component.get()) != nullptr) {
                parts.OwnCanvas = true;
            }
        }
        // Targets may have been pushed before the loop came to a Canvas, so they are dropped
        // again. Skipping the child skips its whole subtree: widgets below an object without a
        // RectTransform are not laid out.
        if (parts.OwnCanvas || parts.Transform == nullptr) {
            // Another canvas's tree, or no widget: nothing of it is ours.
            _targets.resize(firstTarget);
            continue;
        }
        RectTransform& transform = *parts.Transform;
        transform._parentRect = parentRect;
        transform._rect = transform.PlaceIn(parentRect);
        transform._laidOutBy = Ref<Canvas>(this);
        CanvasItem item;
        item.Transform = &transform;
        item.Rect = transform._rect;
        item.Clip = clip;
        item.Clipped = clipped;
        item.FirstTarget = firstTarget;
        item.TargetCount = static_cast<std::uint32_t>(_targets.size()) - firstTarget;
        // A label inside a button has no receiver of its own and passes a press on to the button.
        item.Receiver = ownReceiver != nullptr ? ownReceiver : receiver;
        item.Look = transform.LookIn(look, transform._rect);
        _items.push_back(item);
        if (parts.Scroll != nullptr) {
            // Runs before the children are placed, so whatever it sets on them is read in this
            // same pass.
            parts.Scroll->FitContent(*child, transform._rect);
            // Nested scroll views narrow the viewport step by step. The scroll view's own item
            // keeps the outer clip; only its descendants get this one.
            const Ui::Rect viewport = clipped ? clip.Intersection(transform._rect) : transform._rect;
            LayOutChildren(*child, transform._rect, viewport, true, item.Receiver, item.Look);
        } else {
            LayOutChildren(*child, transform._rect, clip, clipped, item.Receiver, item.Look);
        }
    }
}

const CanvasItem* Canvas::HitItem(const glm::vec2& screenPoint) {
    if (!IsActiveAndEnabled() || _space != CanvasSpace::Screen) {
        return nullptr;
    }
    UpdateLayout();
    const glm::vec2 point = screenPoint / _scale;
    for (auto item = _items.rbegin(); item != _items.rend(); ++item) {
        if (!item->Rect.Contains(point) || (item->Clipped && !item->Clip.Contains(point))) {
            continue;
        }
        // A widget with no target that takes the pointer lets the search go on to what lies
        // beneath it. The pointer returned leads into the item list and is good only until the
        // next layout.
        for (std::uint32_t i = 0; i < item->TargetCount; ++i) {
            if (_targets[item->FirstTarget + i]->TakesPointer()) {
                return &*item;
            }
        }
    }
    return nullptr;
}

PointerTarget* Canvas::HitTest(const glm::vec2& screenPoint) {
    const CanvasItem* item = HitItem(screenPoint);
    if (item == nullptr) {
        return nullptr;
    }
    if (item->Receiver != nullptr) {
        return item->Receiver;
    }
    // Without a receiver on the widget or above it, the press still ends at the target that took
    // it instead of falling through to the widgets below.
    for (std::uint32_t i = 0; i < item->TargetCount; ++i) {
        if (PointerTarget* target = _targets[item->FirstTarget + i]; target->TakesPointer()) {
            return target;
        }
    }
    return nullptr;
}

PointerTarget* Canvas::HitTest(const Platform::Scene& scene, const glm::vec2& screenPoint) {
    PointerTarget* best = nullptr;
    int bestOrder = 0;
    for (Canvas* canvas : scene.Enabled<Canvas>()) {
        // Only a strictly lower order is skipped, so on a tie the later canvas wins, matching the
        // one drawn on top. The order to beat changes only on a hit: a high canvas with nothing
        // under the point does not hide a lower one.
        if (best != nullptr && canvas->_sortOrder < bestOrder) {
            continue;
        }
        if (PointerTarget* hit = canvas->HitTest(screenPoint)) {
            best = hit;
            bestOrder = canvas->_sortOrder;
        }
    }
    return best;
}

void Canvas::Register(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas")
        .Field("Space", &Canvas::_space)
        .Field("Match", &Canvas::_match)
        .Field("FitInside", &Canvas::_fitInside)
        .Field("SortOrder", &Canvas::_sortOrder)
        .Field("WorldSize", &Canvas::_worldSize)
        .Field("WorldUnitsPerUnit", &Canvas::_worldUnitsPerUnit)
        .Field("FaceCamera", &Canvas::_faceCamera)
        .Field("DepthTested", &Canvas::_depthTested);
}

} // namespace Platform::Ui
