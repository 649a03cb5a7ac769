/*
 * Places and fades a toast each frame from its age in game time. The first frame records the start
 * time, the home position and each graphic's own alpha; every later position and opacity is worked
 * out from these, so nothing drifts off through repeated changes. The row is not stored but
 * counted anew from the older active siblings, which is how the younger toasts move up when one
 * goes.
 */
#include "Source/Comps/ToastMotion.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SmoothDamp.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"

#include <algorithm>

namespace {

template <class Graphic, class Shades>
void Collect(Platform::GameObject& object, Shades& shades) {
    if (auto* graphic = object.GetComponent<Graphic>()) {
        // The alpha is kept as designed, so that fading scales it: a graphic at 0.5 under an
        // opacity of 0.5 shows 0.25.
        shades.push_back({Platform::Ref<Graphic>(graphic), graphic->Colour().w});
    }
    for (const auto& child : object.Children()) {
        Collect<Graphic>(*child, shades);
    }
}

} // namespace

void ToastMotion::OnStart() {
    _startTime = Scene().Time().GameTime();
    // Must be set before Row() is asked below: until then every started sibling counts as older,
    // even one of the same frame that stands later among the children.
    _started = true;
    _rect =
        Platform::Ref<Platform::Ui::RectTransform>(GameObject().GetComponent<Platform::Ui::RectTransform>());
    if (_rect) {
        _home = _rect->AnchoredPosition();
    }
    Collect<Platform::Ui::Image>(GameObject(), _images);
    Collect<Platform::Ui::Text>(GameObject(), _texts);
    // It starts in its row at once: only a change of row glides.
    _offset = {0.0f, RowHeight * static_cast<float>(Row()), 0.0f};
    Place();
    Fade();
}

void ToastMotion::OnUpdate() {
    Place();
    Fade();
}

int ToastMotion::Row() const {
    const Platform::GameObject* parent = GameObject().Parent();
    if (parent == nullptr) {
        return 0;
    }
    int row = 0;
    for (const auto& sibling : parent->Children()) {
        const auto* other = sibling->GetComponent<ToastMotion>();
        // An inactive toast holds no row, so those younger than it close the gap.
        if (other != nullptr && other != this && sibling->ActiveInHierarchy() && other->IsOlderThan(*this)) {
            ++row;
        }
    }
    return row;
}

// A toast that has not had its first frame yet is younger than every one that has.
bool ToastMotion::IsOlderThan(const ToastMotion& other) const {
    if (!_started) {
        return false;
    }
    if (!other._started) {
        return true;
    }
    // Reached only when both have started. The parent used below is not null, as Row returns early
    // for an object without one and passes siblings only.
    if (_startTime != other._startTime) {
        return _startTime < other._startTime;
    }
    // Started in the same frame: the earlier sibling is the older.
    const Platform::GameObject* parent = GameObject().Parent();
    for (const auto& sibling : parent->Children()) {
        if (sibling.get() == &GameObject()) {
            return true;
        }
        if (sibling.get() == &other.GameObject()) {
            return false;
        }
    }
    return false;
}

float ToastMotion::Opacity() const {
    const float age = static_cast<float>(Scene().Time().GameTime() - _startTime);
    // The lower of the two ramps wins. With FadeIn 0.15 an age of 0.075 gives 0.5; with FadeOut
    // 0.45 so does 0.225 seconds before the end. A fade of zero length counts as 1, which avoids a
    // division by zero, and an age past Lifetime is clamped to 0 while FadeOut is positive.
    const float in = FadeIn > 0.0f ? age / FadeIn : 1.0f;
    const float out = FadeOut > 0.0f ? (Lifetime - age) / FadeOut : 1.0f;
    return std::clamp(std::min(in, out), 0.0f, 1.0f);
}

void ToastMotion::Place() {
    if (!_rect) {
        return;
    }
    const glm::vec3 target{0.0f, RowHeight * static_cast<float>(Row()), 0.0f};
    _offset = Platform::SmoothDamp(_offset, target, _glide, GlideSeconds, Scene().Time().DeltaTime());
    const float age = std::clamp(static_cast<float>(Scene().Time().GameTime() - _startTime), 0.0f, Lifetime);
    // The y axis grows downwards here: rows add to it and the drift takes from it. In row 1 at
    // half its life a settled toast stands at 170 - 20 = 150 from home. The drift stays out of
    // _offset, so the glide does not try to undo it.
    const float drift = Rise * age / Lifetime;
    _rect->SetAnchoredPosition(_home + glm::vec2(_offset.x, _offset.y - drift));
}

void ToastMotion::Fade() {
    const float opacity = Opacity();
    for (const auto& shade : _images) {
        if (shade.Target) {
            // The colour is read back and only its alpha replaced, so a tint set meanwhile
            // survives.
            glm::vec4 colour = shade.Target->Colour();
            colour.w = shade.Alpha * opacity;
            shade.Target->SetColour(colour);
        }
    }
    for (const auto& shade : _texts) {
        if (shade.Target) {
            glm::vec4 colour = shade.Target->Colour();
            colour.w = shade.Alpha * opacity;
            shade.Target->SetColour(colour);
        }
    }
}

void ToastMotion::Register(Platform::ComponentRegistry& registry) {
    registry.Register<ToastMotion>("ToastMotion")
        .Field("RowHeight", &ToastMotion::RowHeight)
        .Field("Rise", &ToastMotion::Rise)
        .Field("FadeIn", &ToastMotion::FadeIn)
        .Field("FadeOut", &ToastMotion::FadeOut)
        .Field("GlideSeconds", &ToastMotion::GlideSeconds);
}
