#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Source/SC/C.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Platform {
class ComponentRegistry;
namespace Ui {
class Image;
class RectTransform;
class Text;
} // namespace Ui
} // namespace Platform

// On a toast's root: the toast drifts up a little over its life, fades in at its start and out
// at its end, and stands one row below each older toast still shown under the same parent, so
// that toasts asked for a moment apart are read one under the other instead of on top of each
// other. As the older ones go, the younger glide up into their place.
class ToastMotion : public Platform::ComponentOf<ToastMotion> {
public:
    // The toast's life in seconds: as long as Info shows it.
    static constexpr float Lifetime = C::WaitFor2000MiliSecs.Seconds();

    // Set in the template: the height of a row in interface units, the drift up over the toast's
    // life, and the fades' lengths in seconds.
    float RowHeight = 170.0f;
    float Rise = 40.0f;
    float FadeIn = 0.15f;
    float FadeOut = 0.45f;
    // About the time a toast takes to glide to a new row.
    float GlideSeconds = 0.12f;

    // Game time of its first frame.
    double StartTime() const { return _startTime; }
    // Rows above it: older toasts still shown.
    int Row() const;
    // Its opacity now, 0..1.
    float Opacity() const;

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool IsOlderThan(const ToastMotion& other) const;
    void Place();
    void Fade();

    template <class Graphic>
    struct Shade {
        Platform::Ref<Graphic> Target;
        float Alpha;
    };

    Platform::Ref<Platform::Ui::RectTransform> _rect;
    glm::vec2 _home{0.0f};
    glm::vec3 _offset{0.0f};
    glm::vec3 _glide{0.0f};
    double _startTime = 0;
    bool _started = false;
    std::vector<Shade<Platform::Ui::Image>> _images;
    std::vector<Shade<Platform::Ui::Text>> _texts;
};
