#pragma once

#include "Platform/Core/Listed.h"
#include "Platform/Render/ClearMode.h"
#include "Platform/Render/Ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

namespace Platform {

class ComponentRegistry;
class RenderTexture;

// A perspective view of the scene from its object: it looks along the object's +z with +y up and
// +x to the right of the picture (a left-handed view), the object's scale playing no part. It draws
// into its target render texture, or onto the screen at the screen's rendering resolution.
//
// Screen points are in pixels of that picture, x to the right and y downwards from its top-left
// corner, as pointer events have them; (0, 0) is the corner itself, (width, height) the opposite
// one.
class Camera : public ComponentOf<Camera, Listed<Camera>> {
public:
    // Vertical, in degrees, in (0, 180).
    float FieldOfView() const { return _fieldOfView; }
    // Near and far clipping distances, 0 < near < far, in world units.
    float Near() const { return _near; }
    float Far() const { return _far; }
    // Raise std::invalid_argument for values outside those ranges.
    void SetFieldOfView(float degrees);
    void SetClipping(float nearDistance, float farDistance);

    Platform::ClearMode ClearMode() const { return _clearMode; }
    void SetClearMode(Platform::ClearMode mode) { _clearMode = mode; }
    // RGBA in 0..1; what SolidColour fills the target with.
    const glm::vec4& Background() const { return _background; }
    void SetBackground(const glm::vec4& colour) { _background = colour; }
    // RGBA in 0..1; what Sky fills the target with, from the top edge down to the bottom edge. A
    // sky never uses Background, so a capture that borrows it leaves the sky as it was.
    const glm::vec4& SkyTop() const { return _skyTop; }
    void SetSkyTop(const glm::vec4& colour) { _skyTop = colour; }
    const glm::vec4& SkyHorizon() const { return _skyHorizon; }
    void SetSkyHorizon(const glm::vec4& colour) { _skyHorizon = colour; }

    // Null: the screen.
    const std::shared_ptr<RenderTexture>& Target() const { return _target; }
    void SetTarget(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }

    // The picture's size: the target's, or the screen's rendering resolution.
    glm::ivec2 PixelSize() const;
    float Aspect() const;

    glm::mat4 ViewMatrix() const;
    // Maps the view to GL's clip space (depth -1 at Near, +1 at Far).
    glm::mat4 ProjectionMatrix() const;

    // The ray from the near plane through `screenPoint`, outwards.
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    // The screen point of `world` in x and y, and in z its distance in front of the camera along
    // the view axis. With z <= 0 the point is not in front of the camera: x and y are then those of
    // its mirror image, and not numbers at all for z == 0.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // Draws this camera now, into its target or the screen's picture, through the scene's renderer:
    // how a capture renders before the frame's own drawing. Raises GameError in a scene that draws
    // nothing.
    void Render() const;

    static void Register(ComponentRegistry& registry);

protected:
    // A template may carry settings that no setter would take.
    void OnCreate() override;

private:
    void CheckSettings() const;
    // The screen's rendering resolution: the one place that reaches the screen service.
    glm::ivec2 ScreenPixelSize() const;
    glm::mat4 CameraToWorld() const;

    float _fieldOfView = 38.0f;
    float _near = 0.1f;
    float _far = 100.0f;
    Platform::ClearMode _clearMode = Platform::ClearMode::SolidColour;
    glm::vec4 _background{0.75f, 0.91f, 1.0f, 1.0f};
    // #BFE8FF and #EAF7FF.
    glm::vec4 _skyTop{0.749f, 0.91f, 1.0f, 1.0f};
    glm::vec4 _skyHorizon{0.918f, 0.969f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> _target;
};

} // namespace Platform
