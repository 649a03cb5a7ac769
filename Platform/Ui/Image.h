#pragma once

#include "Platform/Ui/PointerTarget.h"

#include <glm/vec4.hpp>
#include <memory>

namespace Platform {
class ComponentRegistry;
class Sprite;
} // namespace Platform

namespace Platform::Ui {

// A sprite stretched over its widget's rect, tinted by a colour with alpha (no sprite: a plain
// rect of that colour). As a raycast target it takes the pointer: a press on it stops there.
class Image : public ComponentOf<Image, PointerTarget> {
public:
    const std::shared_ptr<Platform::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Platform::Sprite> sprite) { _sprite = std::move(sprite); }
    // RGBA in 0..1.
    const glm::vec4& Colour() const { return _colour; }
    void SetColour(const glm::vec4& colour) { _colour = colour; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool takes) { _raycastTarget = takes; }

    bool TakesPointer() const override { return _raycastTarget; }

    static void Register(ComponentRegistry& registry);

private:
    std::shared_ptr<Platform::Sprite> _sprite;
    glm::vec4 _colour{1.0f};
    bool _raycastTarget = true;
};

} // namespace Platform::Ui
