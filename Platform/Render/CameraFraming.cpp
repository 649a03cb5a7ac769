/*
 * Finds by bisection how close the camera can stand to a box and still show all of it. Frame runs
 * the search, and Fits judges one distance by really moving the object there and projecting the
 * box's corners. OnUpdate reframes only when the picture's size changes, so a new box, margin or
 * field of view needs a call to Frame.
 */
#include "Platform/Render/CameraFraming.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Render/Camera.h"

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace Platform {

namespace {

// Halving the search this many times leaves the distance within a millionth of its range.
constexpr int SearchSteps = 40;

} // namespace

void CameraFraming::OnUpdate() {
    const Camera* camera = GameObject().GetComponent<Camera>();
    if (camera != nullptr && camera->PixelSize() != _framedFor) {
        Frame();
    }
}

bool CameraFraming::Fits(const Camera& camera, float distance) {
    const glm::vec3 forward = GameObject().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // The view matrix is read from the object's position, so the move must come first.
    GameObject().SetPosition(Centre - forward * distance);
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const glm::vec3 half = Size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner pick the signs: 5 is 101 in binary, so +x, -y, +z.
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const glm::vec4 clip = viewProjection * glm::vec4(Centre + sign * half, 1.0f);
        // Here w is the depth along the view axis, so corners not beyond the near plane fail
        // before the division below.
        if (clip.w <= camera.Near() || clip.z > clip.w) {
            return false;
        }
        // A vertical margin of 0.3 allows y up to 0.7 either way.
        if (std::abs(clip.x / clip.w) > 1.0f - Margin.x || std::abs(clip.y / clip.w) > 1.0f - Margin.y) {
            return false;
        }
    }
    return true;
}

void CameraFraming::Frame() {
    const Camera* camera = GameObject().GetComponent<Camera>();
    if (camera == nullptr) {
        throw GameError("The camera framing of " + GameObject().Name() +
                        " needs a Camera on the same object");
    }
    // Phrased as what must hold, so that NaN is refused too.
    const bool marginsInRange = Margin.x >= 0.0f && Margin.x <= 0.9f && Margin.y >= 0.0f && Margin.y <= 0.9f;
    if (!marginsInRange || !(Size.x > 0.0f && Size.y > 0.0f && Size.z > 0.0f)) {
        throw GameError("The camera framing of " + GameObject().Name() +
                        " needs a box of positive size and margins of 0 to 0.9");
    }
    // The nearest distance at which the box fits: beyond it the box only gets smaller.
    float nearer = 0.0f;
    float farther = camera->Far();
    for (int step = 0; step < SearchSteps; ++step) {
        // With Far at 100 the first try is 50; a fit leads to 25 next, a miss to 75.
        const float middle = (nearer + farther) * 0.5f;
        (Fits(*camera, middle) ? farther : nearer) = middle;
    }
    _distance = farther;
    // The last trial may have been a miss, so the object is moved back to the chosen distance.
    Fits(*camera, _distance);
    _framedFor = camera->PixelSize();
}

void CameraFraming::Register(ComponentRegistry& registry) {
    registry.Register<CameraFraming>("CameraFraming")
        .Field("Centre", &CameraFraming::Centre)
        .Field("Size", &CameraFraming::Size)
        .Field("Margin", &CameraFraming::Margin);
}

} // namespace Platform
