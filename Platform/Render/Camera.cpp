/*
 * Derives the view, the projection and the screen mappings from the object's position and
 * rotation, the lens settings and the picture's size, anew on each call. PixelSize picks the
 * target or the screen, and the aspect and both point conversions follow it. The settings are
 * checked in the setters, at creation and again before projecting, because Register binds the
 * fields directly.
 */
#include "Platform/Render/Camera.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/CameraRenderer.h"
#include "Platform/Render/ClearModeCodec.h"
#include "Platform/Render/RenderTexture.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Platform {

namespace {

bool ValidFieldOfView(float degrees) {
    // At 180 degrees the tangent of the half angle has no finite value, and at 0 the picture has
    // no extent.
    return std::isfinite(degrees) && degrees > 0.0f && degrees < 180.0f;
}

bool ValidClipping(float nearDistance, float farDistance) {
    return std::isfinite(nearDistance) && std::isfinite(farDistance) && nearDistance > 0.0f &&
           farDistance > nearDistance;
}

} // namespace

void Camera::SetFieldOfView(float degrees) {
    if (!ValidFieldOfView(degrees)) {
        throw std::invalid_argument("a camera's field of view lies between 0 and 180 degrees");
    }
    _fieldOfView = degrees;
}

void Camera::SetClipping(float nearDistance, float farDistance) {
    // The two distances come together because each is valid only against the other; a refused pair
    // leaves the old one in place.
    if (!ValidClipping(nearDistance, farDistance)) {
        throw std::invalid_argument("a camera clips at 0 < near < far");
    }
    _near = nearDistance;
    _far = farDistance;
}

void Camera::CheckSettings() const {
    if (!ValidFieldOfView(_fieldOfView) || !ValidClipping(_near, _far)) {
        std::ostringstream message;
        message << "camera " << GameObject().Path() << ": a field of view of " << _fieldOfView
                << " degrees or clipping from " << _near << " to " << _far << " makes no picture";
        throw GameError(message.str());
    }
}

void Camera::OnCreate() {
    CheckSettings();
}

glm::ivec2 Camera::ScreenPixelSize() const {
    const Platform::Screen& screen = Scene().Screen();
    return {screen.RenderWidth(), screen.RenderHeight()};
}

void Camera::Render() const {
    CameraRenderer* renderer = Scene().Services().Renderer;
    if (renderer == nullptr) {
        throw GameError("The camera of " + GameObject().Name() + " cannot render: this scene draws nothing");
    }
    renderer->RenderCamera(*this);
}

glm::ivec2 Camera::PixelSize() const {
    if (_target) {
        return {_target->Width(), _target->Height()};
    }
    return ScreenPixelSize();
}

float Camera::Aspect() const {
    // The casts come before the division: 1920 by 1080 gives about 1.78, where integers would give
    // 1.
    const glm::ivec2 size = PixelSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::mat4 Camera::CameraToWorld() const {
    // Built from position and rotation alone, so a scaled object does not stretch the view.
    return glm::translate(glm::mat4(1.0f), GameObject().Position()) * glm::mat4_cast(GameObject().Rotation());
}

glm::mat4 Camera::ViewMatrix() const {
    return glm::inverse(CameraToWorld());
}

glm::mat4 Camera::ProjectionMatrix() const {
    CheckSettings();
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), Aspect(), _near, _far);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    CheckSettings();
    const glm::vec2 size(PixelSize());
    // On an 800 by 600 picture the point (600, 150) becomes 0.5 of the half-width to the right and
    // 0.5 of the half-height up; y flips because screen rows grow downwards.
    const float halfHeight = std::tan(glm::radians(_fieldOfView) / 2.0f);
    const float halfWidth = halfHeight * size.x / size.y;
    // In the camera's frame, the point on the plane one unit ahead.
    const glm::vec3 ahead((2.0f * screenPoint.x / size.x - 1.0f) * halfWidth,
                          (1.0f - 2.0f * screenPoint.y / size.y) * halfHeight, 1.0f);
    const glm::mat4 toWorld = CameraToWorld();
    // Scaling by _near puts the point at that depth. Its w of 1 takes in the camera's position;
    // the direction's w of 0 leaves it out.
    const glm::vec3 onNearPlane(toWorld * glm::vec4(ahead * _near, 1.0f));
    const glm::vec3 direction(toWorld * glm::vec4(ahead, 0.0f));
    return Ray(onNearPlane, direction);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    CheckSettings();
    const glm::vec2 size(PixelSize());
    const glm::vec3 local(ViewMatrix() * glm::vec4(world, 1.0f));
    // A depth of 0 would divide by zero below.
    if (local.z == 0.0f) {
        const float none = std::numeric_limits<float>::quiet_NaN();
        return {none, none, 0.0f};
    }
    const float halfHeight = std::tan(glm::radians(_fieldOfView) / 2.0f);
    const float halfWidth = halfHeight * size.x / size.y;
    const float ndcX = local.x / (local.z * halfWidth);
    const float ndcY = local.y / (local.z * halfHeight);
    // The reverse of ScreenPointToRay's mapping: 0.5 and 0.5 on 800 by 600 give back (600, 150). A
    // negative depth has flipped both signs by now, which mirrors the point.
    return {(ndcX + 1.0f) / 2.0f * size.x, (1.0f - ndcY) / 2.0f * size.y, local.z};
}

void Camera::Register(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera")
        .Field("FieldOfView", &Camera::_fieldOfView)
        .Field("Near", &Camera::_near)
        .Field("Far", &Camera::_far)
        .Field("ClearMode", &Camera::_clearMode)
        .Field("Background", &Camera::_background)
        .Field("SkyTop", &Camera::_skyTop)
        .Field("SkyHorizon", &Camera::_skyHorizon)
        .Field("Target", &Camera::_target);
}

} // namespace Platform
