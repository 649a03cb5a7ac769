/*
 * Checks what a ray cast along +z meets in a scene: the object hit and its distance, or nothing.
 * Each table row lists objects by their place on the z axis and the state they are put in. The
 * single test body builds them in row order in a headless player, starts it, casts once and
 * compares the result with the row. Each run makes its own player, so rows share nothing.
 */
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace PhysicsTests {
namespace {

struct Target {
    const char* Name;
    float Z;
    // Box and Is have defaults, so {"Far", 9} is a live sphere at z = 9.
    bool Box = false;
    // What happens to it before the cast.
    enum class State { Live, Disabled, Inactive, OtherLayer } Is = State::Live;
};

struct SceneRayCase {
    const char* Name;
    std::vector<Target> Targets;
    float MaxDistance;
    // The object met, and how far; none when nothing is.
    std::optional<std::string> Hit;
    // Compared only when something is met, so rows with an empty Hit leave it at 0.
    float Distance = 0.0f;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SceneRayCase.
void PrintTo(const SceneRayCase& c, std::ostream* out) {
    *out << c.Name;
}

class SceneRaycastTest : public ::testing::TestWithParam<SceneRayCase> {};

// A ray from the origin along +z over unit spheres and boxes on that axis.
TEST_P(SceneRaycastTest, TheNearestEnabledColliderOnAnActiveObjectWithinReachIsMet) {
    Platform::HeadlessPlayer player;
    Platform::Scene& scene = player.Scene();
    for (const Target& target : GetParam().Targets) {
        Platform::GameObject& object = scene.CreateObject(target.Name);
        object.SetPosition({0, 0, target.Z});
        // The two branches yield different types; casting one to the base lets the other convert
        // to it.
        Platform::Collider& collider =
            target.Box ? static_cast<Platform::Collider&>(object.AddComponent<Platform::BoxCollider>())
                       : object.AddComponent<Platform::SphereCollider>();
        collider.SetEnabled(target.Is != Target::State::Disabled);
        object.SetActive(target.Is != Target::State::Inactive);
        // Layer 5 is the one the cast's mask leaves out; layer 0 stays in it.
        collider.SetLayer(target.Is == Target::State::OtherLayer ? 5 : 0);
    }
    player.Start();

    const std::optional<Platform::RaycastHit> hit =
        Platform::Physics::Raycast(scene, Platform::Ray({0, 0, 0}, {0, 0, 1}), GetParam().MaxDistance,
                                   Platform::LayerMask::Everything().Without(5));

    // Fatal on a mismatch, so the optional name is not dereferenced below when it is empty.
    ASSERT_EQ(hit.has_value(), GetParam().Hit.has_value());
    if (hit) {
        EXPECT_EQ(hit->Collider->GameObject().Name(), *GetParam().Hit);
        EXPECT_NEAR(hit->Distance, GetParam().Distance, 1e-4f);
    }
}

using State = Target::State;

// Distances run to the near surface, half a unit before the centre: z = 3 gives 2.5 and z = 9
// gives 8.5. An ignored object stands nearer than the expected one, so 8.5 proves it was passed
// over. A limit of exactly 2.5 still reaches the surface at 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneRaycastTest,
    ::testing::Values(
        SceneRayCase{"NearestOfSeveralWhateverTheOrder",
                     {{"Far", 9}, {"Near", 3}, {"Middle", 6, true}},
                     100,
                     "Near",
                     2.5f},
        SceneRayCase{"ABoxNearerThanASphere", {{"Sphere", 6}, {"Box", 4, true}}, 100, "Box", 3.5f},
        SceneRayCase{
            "DisabledIsIgnored", {{"Near", 3, false, State::Disabled}, {"Far", 9}}, 100, "Far", 8.5f},
        SceneRayCase{
            "InactiveIsIgnored", {{"Near", 3, false, State::Inactive}, {"Far", 9}}, 100, "Far", 8.5f},
        SceneRayCase{"ALayerOutOfTheMaskIsIgnored",
                     {{"Near", 3, false, State::OtherLayer}, {"Far", 9}},
                     100,
                     "Far",
                     8.5f},
        SceneRayCase{"WithinTheMaximumDistance", {{"Near", 3}}, 2.5f, "Near", 2.5f},
        SceneRayCase{"BeyondTheMaximumDistance", {{"Near", 3}, {"Far", 9}}, 2.4f, std::nullopt},
        SceneRayCase{
            "ATieGoesToTheColliderEnabledFirst", {{"Sphere", 3}, {"Box", 3, true}}, 100, "Sphere", 2.5f},
        SceneRayCase{"TheTieTheOtherWayRound", {{"Box", 3, true}, {"Sphere", 3}}, 100, "Box", 2.5f},
        SceneRayCase{
            "OneAroundTheOriginDoesNotHideTheNext", {{"Around", 0}, {"Ahead", 5}}, 100, "Ahead", 4.5f},
        SceneRayCase{"NothingAtAll", {}, 100, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace PhysicsTests
