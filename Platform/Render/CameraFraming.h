#pragma once

#include "Platform/Core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Platform {

class Camera;
class ComponentRegistry;

// Keeps a box of the world (the board) in its camera's view whatever the screen's shape: a tall
// phone and a wide desktop window both see the whole box, as large as the margins allow. It slides
// the camera's object along the camera's view axis, nearer to or farther from the box's centre, and
// acts when it is enabled and whenever the picture's size changes. The camera's turn and field
// of view stay as the scene set them. The Camera must come before it on the object.
class CameraFraming : public ComponentOf<CameraFraming> {
public:
    // The box, in world units.
    glm::vec3 Centre{0.0f};
    glm::vec3 Size{1.0f};
    // The share of the picture's half-width (x) and half-height (y) kept free on each side, 0..0.9:
    // room for the read-outs above the board and the buttons below it.
    glm::vec2 Margin{0.05f, 0.3f};

    // Moves the camera now; raises GameError without a Camera on the same object or with
    // settings out of range.
    void Frame();
    // The distance from the box's centre that the last framing chose.
    float Distance() const { return _distance; }

    static void Register(ComponentRegistry& registry);

protected:
    // As soon as it is enabled: a script's first press, before the first frame's starts, already
    // aims through the framed camera.
    void OnEnable() override { Frame(); }
    void OnUpdate() override;

private:
    bool Fits(const Camera& camera, float distance);

    glm::ivec2 _framedFor{0, 0};
    float _distance = 0.0f;
};

} // namespace Platform
