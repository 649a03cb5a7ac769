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
// rect of that colour). With a border it is nine-sliced: the border's four corners keep their size
// (BorderScale units a sprite pixel), its edges stretch along their length and the centre both
// ways, so that one rounded sprite fits panels and buttons of any shape. As a raycast target it
// takes the pointer over its whole rect: a press on it stops there.
class Image : public ComponentOf<Image, PointerTarget> {
public:
    const std::shared_ptr<Platform::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Platform::Sprite> sprite) { _sprite = std::move(sprite); }
    // RGBA in 0..1.
    const glm::vec4& Colour() const { return _colour; }
    void SetColour(const glm::vec4& colour) { _colour = colour; }
    // Left, top, right and bottom, in the sprite's pixels; all zero: stretched whole.
    const glm::vec4& Border() const { return _border; }
    // Raises std::invalid_argument for a negative side.
    void SetBorder(const glm::vec4& border);
    float BorderScale() const { return _borderScale; }
    // Raises std::invalid_argument unless positive.
    void SetBorderScale(float unitsPerPixel);
    bool Sliced() const;
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool takes) { _raycastTarget = takes; }

    bool TakesPointer() const override { return _raycastTarget; }

    static void Register(ComponentRegistry& registry);

protected:
    // A template's border is checked as it is made, naming the widget.
    void OnCreate() override;

private:
    std::shared_ptr<Platform::Sprite> _sprite;
    glm::vec4 _colour{1.0f};
    glm::vec4 _border{0.0f};
    float _borderScale = 1.0f;
    bool _raycastTarget = true;
};

} // namespace Platform::Ui
