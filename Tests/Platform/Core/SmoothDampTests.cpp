#include "Platform/Core/SmoothDamp.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace Platform {
namespace {

// The spring's solution from rest, straight from its formula: x(t) = target + (x0 - target)
// (1 + w t) e^(-w t) with w = 2 / smoothTime.
glm::vec3 FromRest(const glm::vec3& start, const glm::vec3& target, float smoothTime, float t) {
    const float omega = 2.0f / smoothTime;
    return target + (start - target) * (1.0f + omega * t) * std::exp(-omega * t);
}

TEST(SmoothDamp, FramesOfAnyLengthFollowTheSpringsClosedForm) {
    const glm::vec3 start{0.0f, 0.0f, 0.0f};
    const glm::vec3 target{1.0f, 2.0f, -0.5f};
    for (const float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 7.0f}) {
        SCOPED_TRACE(frame);
        glm::vec3 position = start;
        glm::vec3 velocity{0.0f};
        float time = 0.0f;
        for (int step = 0; step < 12; ++step) {
            position = SmoothDamp(position, target, velocity, 0.25f, frame);
            time += frame;
            const glm::vec3 expected = FromRest(start, target, 0.25f, time);
            EXPECT_LT(glm::length(position - expected), 1e-5f) << "after " << time << " s";
        }
    }
}

TEST(SmoothDamp, ComesToTheTargetWithoutSwingingPastIt) {
    const glm::vec3 target{0.0f, 0.0f, 4.0f};
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    int frames = 0;
    float distance = glm::length(target - position);
    // The lesson's hint moves on once it is within 0.01 of its end.
    while (distance > 0.01f && frames < 1000) {
        position = SmoothDamp(position, target, velocity, 0.25f, 1.0f / 30.0f);
        const float now = glm::length(target - position);
        ASSERT_LE(now, distance) << "the distance grew at frame " << frames;
        ASSERT_LE(position.z, target.z) << "past the target at frame " << frames;
        distance = now;
        ++frames;
    }
    // A quarter-second smoothing settles within a second or two.
    EXPECT_LT(frames, 60);
}

TEST(SmoothDamp, AStepThatWouldCarryItPastTheTargetStopsOnIt) {
    // Already rushing towards a target it has nearly reached.
    glm::vec3 velocity{0.0f, 0.0f, 50.0f};
    const glm::vec3 next = SmoothDamp({0.0f, 0.0f, 0.99f}, {0.0f, 0.0f, 1.0f}, velocity, 0.25f, 0.1f);
    EXPECT_EQ(next, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(velocity, glm::vec3(0.0f));
}

TEST(SmoothDamp, ATopSpeedHoldsThePullAndNoTimeMovesNothing) {
    glm::vec3 velocity{0.0f};
    const glm::vec3 start{0.0f};
    const glm::vec3 limited = SmoothDamp(start, {100.0f, 0.0f, 0.0f}, velocity, 0.25f, 1.0f / 30.0f, 2.0f);
    glm::vec3 freeVelocity{0.0f};
    const glm::vec3 free = SmoothDamp(start, {100.0f, 0.0f, 0.0f}, freeVelocity, 0.25f, 1.0f / 30.0f);
    EXPECT_LT(limited.x, free.x);
    // Pulled as by a target only maxSpeed * smoothTime = 0.5 away.
    EXPECT_NEAR(limited.x, FromRest(start, {0.5f, 0.0f, 0.0f}, 0.25f, 1.0f / 30.0f).x, 1e-6f);

    glm::vec3 still{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(SmoothDamp({5.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, still, 0.25f, 0.0f), glm::vec3(5.0f));
    EXPECT_EQ(still, glm::vec3(1.0f, 2.0f, 3.0f));
}

} // namespace
} // namespace Platform
