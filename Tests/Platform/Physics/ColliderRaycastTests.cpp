/*
 * Checks the raycasts of sphere and box colliders against distances, points and normals worked out
 * by hand, then their setters and the layer masks. The tables of ray cases go through two helpers:
 * Place builds a parent and a child with the collider, and Check casts one ray at that collider
 * and compares the result. Since the collider is asked directly, those left in the scene by
 * earlier cases do not matter. Distances, points and normals are in world space, whatever the
 * parent's transform does to the shape.
 */
#include "Platform/Core/Scene.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/LayerMask.h"
#include "Platform/Physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <stdexcept>

namespace Platform {
namespace {

// Used as a maximum distance that rules out no hit.
constexpr float Far = std::numeric_limits<float>::infinity();

// True when each component differs by less than 0.0001, so the limit applies per axis and not to
// the length of the difference.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// A positive angle takes +x towards -z, so 90 degrees turns (1, 0, 0) into (0, 0, -1).
glm::quat TurnedAboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// Where the collider's object sits: under a parent with this transform, at `local` inside it.
struct Placement {
    glm::vec3 ParentPosition{0.0f};
    // The w component comes first, so this is no rotation.
    glm::quat ParentRotation{1, 0, 0, 0};
    glm::vec3 ParentScale{1.0f};
    glm::vec3 Local{0.0f};
};

struct Expected {
    // Measured in world units, not in multiples of the direction given. In the slanted case the
    // direction (3, -4, 0) has length 5, yet the distance is 4: the origin lies 5 from the centre
    // and the radius is 1.
    float Distance;
    glm::vec3 Point;
    glm::vec3 Normal;
};

struct RayCase {
    const char* Name;
    Placement Where;
    glm::vec3 Origin;
    glm::vec3 Direction;
    float MaxDistance;
    // Empty when the ray is expected to miss.
    std::optional<Expected> Hit;
};

class ColliderRaycastTest : public ::testing::Test {
protected:
    // Adds a new parent and child on each call and returns the collider on the child. The scale
    // and rotation belong to the parent, so the collider has to take its whole chain of transforms
    // into account.
    template <class C>
    C& Place(const Placement& where) {
        GameObject& parent = scene.CreateObject("Parent");
        parent.SetLocalPosition(where.ParentPosition);
        parent.SetLocalRotation(where.ParentRotation);
        parent.SetLocalScale(where.ParentScale);
        GameObject& object = scene.CreateObject("Collider", &parent);
        object.SetLocalPosition(where.Local);
        return object.AddComponent<C>();
    }

    static void Check(Collider& collider, const RayCase& c) {
        SCOPED_TRACE(c.Name);
        RaycastHit hit;
        // A value no hit can have, so a miss that writes to the result is noticed below.
        hit.Distance = -1;
        const bool hits = collider.Raycast(Ray(c.Origin, c.Direction), c.MaxDistance, hit);
        // A failure here leaves Check but not the caller's loop, so the remaining cases still run.
        // It also keeps the lines below from reading an expectation that is not there.
        ASSERT_EQ(hits, c.Hit.has_value());
        if (!c.Hit) {
            EXPECT_EQ(hit.Distance, -1) << "a miss leaves the hit alone";
            return;
        }
        EXPECT_NEAR(hit.Distance, c.Hit->Distance, 1e-4f);
        EXPECT_TRUE(Near(hit.Point, c.Hit->Point))
            << hit.Point.x << ", " << hit.Point.y << ", " << hit.Point.z;
        EXPECT_TRUE(Near(hit.Normal, c.Hit->Normal))
            << hit.Normal.x << ", " << hit.Normal.y << ", " << hit.Normal.z;
        EXPECT_EQ(hit.Collider, &collider);
    }

    Scene scene;
};

TEST_F(ColliderRaycastTest, SphereOfRadiusOne) {
    const Placement plain;
    // The parent turns a quarter about y (its +x goes to world -z) and doubles; the sphere sits one
    // unit along the parent's x: at (10, 0, -2), radius 2 * 0.5.
    const Placement turnedAndScaled{{10, 0, 0}, TurnedAboutY(90), glm::vec3(2.0f), {1, 0, 0}};
    // Stretched unevenly, a sphere stays round with the largest axis: radius 0.5 * 3.
    const Placement stretched{{0, 0, 0}, TurnedAboutY(0), {1, 3, 1}, {0, 0, 0}};
    // The edges are part of the rules: a tangent ray hits, a ray from inside does not, and the
    // maximum distance is inclusive, so 4.0 reaches the surface at 4 and 3.99 falls short. For the
    // turned parent the sphere's near side is at z = -2 - 1 = -3, which is 7 from -10. For the
    // stretched one it is at x = -1.5, which is 3.5 from -5.
    const RayCase cases[] = {
        {"from outside", plain, {0, 0, -5}, {0, 0, 1}, Far, Expected{4, {0, 0, -1}, {0, 0, -1}}},
        {"from outside at a slant",
         plain,
         {-3, 4, 0},
         {3, -4, 0},
         Far,
         Expected{4, {-0.6f, 0.8f, 0}, {-0.6f, 0.8f, 0}}},
        {"from inside", plain, {0, 0.5f, 0}, {0, 0, 1}, Far, std::nullopt},
        {"tangent", plain, {-5, 1, 0}, {1, 0, 0}, Far, Expected{5, {0, 1, 0}, {0, 1, 0}}},
        {"just past the edge", plain, {-5, 1.001f, 0}, {1, 0, 0}, Far, std::nullopt},
        {"behind the origin", plain, {0, 0, 5}, {0, 0, 1}, Far, std::nullopt},
        {"beyond the maximum distance", plain, {0, 0, -5}, {0, 0, 1}, 3.99f, std::nullopt},
        {"at the maximum distance", plain, {0, 0, -5}, {0, 0, 1}, 4.0f, Expected{4, {0, 0, -1}, {0, 0, -1}}},
        {"turned and scaled parent",
         turnedAndScaled,
         {10, 0, -10},
         {0, 0, 1},
         Far,
         Expected{7, {10, 0, -3}, {0, 0, -1}}},
        {"stretched parent",
         stretched,
         {-5, 0, 0},
         {1, 0, 0},
         Far,
         Expected{3.5f, {-1.5f, 0, 0}, {-1, 0, 0}}},
    };
    for (const RayCase& c : cases) {
        SphereCollider& sphere = Place<SphereCollider>(c.Where);
        // The two transformed cases keep the default radius of 0.5 that their numbers are built
        // on. Comparing through std::string compares the text; two plain char pointers would
        // compare addresses.
        if (c.Name != std::string("turned and scaled parent") && c.Name != std::string("stretched parent")) {
            sphere.SetRadius(1);
        }
        Check(sphere, c);
    }
}

TEST_F(ColliderRaycastTest, BoxOfTwoByTwoByTwo) {
    const Placement plain;
    // Parent turned a quarter about y and stretched twice along its x, which ends up along world z:
    // the unit box spans x -0.5..0.5 and z -1..1.
    const Placement turnedAndStretched{{0, 0, 0}, TurnedAboutY(90), {2, 1, 1}, {0, 0, 0}};
    // A ray running along a face counts as a hit, but one 0.001 outside it does not. The slanted
    // ray travels 3 in x and 3 in y, sqrt(18) = 4.2426, and meets the x and y faces at the same
    // moment; the expected normal is that of x. With the turned parent the near faces lie at z =
    // -1 and x = -0.5, giving 4 and 4.5 from -5.
    const RayCase cases[] = {
        {"from outside", plain, {0, 0, -5}, {0, 0, 1}, Far, Expected{4, {0, 0, -1}, {0, 0, -1}}},
        {"from outside on top",
         plain,
         {0.5f, 7, 0.25f},
         {0, -1, 0},
         Far,
         Expected{6, {0.5f, 1, 0.25f}, {0, 1, 0}}},
        {"from inside", plain, {0.2f, 0.3f, 0}, {1, 0, 0}, Far, std::nullopt},
        {"grazing a face", plain, {-5, 1, 0}, {1, 0, 0}, Far, Expected{4, {-1, 1, 0}, {-1, 0, 0}}},
        {"past a face", plain, {-5, 1.001f, 0}, {1, 0, 0}, Far, std::nullopt},
        {"through a corner at a slant",
         plain,
         {-4, -4, -1},
         {1, 1, 0},
         Far,
         Expected{4.2426f, {-1, -1, -1}, {-1, 0, 0}}},
        {"behind the origin", plain, {0, 0, 5}, {0, 0, 1}, Far, std::nullopt},
        {"beyond the maximum distance", plain, {0, 0, -5}, {0, 0, 1}, 3.5f, std::nullopt},
        {"turned and stretched parent along z",
         turnedAndStretched,
         {0, 0, -5},
         {0, 0, 1},
         Far,
         Expected{4, {0, 0, -1}, {0, 0, -1}}},
        {"turned and stretched parent along x",
         turnedAndStretched,
         {-5, 0, 0.5f},
         {1, 0, 0},
         Far,
         Expected{4.5f, {-0.5f, 0, 0.5f}, {-1, 0, 0}}},
    };
    for (const RayCase& c : cases) {
        BoxCollider& box = Place<BoxCollider>(c.Where);
        // Under an unscaled parent the box is made two units wide, with faces at -1 and 1. The
        // stretched cases keep the unit box.
        if (c.Where.ParentScale == glm::vec3(1.0f)) {
            box.SetSize({2, 2, 2});
        }
        Check(box, c);
    }
}

TEST_F(ColliderRaycastTest, ABoxUnderAShearKeepsItsNormalsPerpendicularToItsFaces) {
    // A turned child under an unevenly scaled parent is a sheared box: its face normals are not
    // the turned-and-scaled local normals but their inverse transpose.
    GameObject& parent = scene.CreateObject("Parent");
    parent.SetLocalScale({2, 1, 1});
    GameObject& child = scene.CreateObject("Child", &parent);
    child.SetLocalRotation(TurnedAboutY(45));
    BoxCollider& box = child.AddComponent<BoxCollider>();
    // The +x face of the unit box: its centre and its world normal.
    const float h = std::sqrt(0.5f) / 2;
    // The local point (0.5, 0, 0) turned by 45 degrees is (h, 0, -h), and the parent's scale then
    // doubles x.
    const glm::vec3 faceCentre(2 * h, 0, -h);
    // The inverse transpose halves x where the scale doubled it. The face's edge along local z
    // runs towards (2, 0, 1) in the world, and (h / 2) * 2 - h * 1 = 0, so this normal is
    // perpendicular to it.
    const glm::vec3 normal = glm::normalize(glm::vec3(h / 2, 0, -h));
    RaycastHit hit;
    // Starts 5 units out from the face and returns along its normal, so the distance has to be 5
    // and the point the face's centre.
    ASSERT_TRUE(box.Raycast(Ray(faceCentre + normal * 5.0f, -normal), hit));
    EXPECT_NEAR(hit.Distance, 5, 1e-4f);
    EXPECT_TRUE(Near(hit.Point, faceCentre));
    EXPECT_TRUE(Near(hit.Normal, normal));
}

TEST_F(ColliderRaycastTest, SphereCentreAndRadiusChangeAtRunTime) {
    SphereCollider& sphere = Place<SphereCollider>({});
    const Ray ray({0, 0, -10}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(sphere.Raycast(ray, Far, hit));
    // The ray starts 10 before the centre, so 10 - 0.5 = 9.5. With radius 2 it is 10 - 2 = 8, and
    // with the centre moved to z = 3 it is 13 - 2 = 11.
    EXPECT_NEAR(hit.Distance, 9.5f, 1e-5f);
    sphere.SetRadius(2);
    ASSERT_TRUE(sphere.Raycast(ray, Far, hit));
    EXPECT_NEAR(hit.Distance, 8, 1e-5f);
    sphere.SetCentre({0, 0, 3});
    ASSERT_TRUE(sphere.Raycast(ray, Far, hit));
    EXPECT_NEAR(hit.Distance, 11, 1e-5f);
    // Zero is an accepted radius, unlike a negative or NaN one, but such a sphere is not hit even
    // by a ray through its centre.
    sphere.SetRadius(0);
    EXPECT_FALSE(sphere.Raycast(ray, Far, hit));
    EXPECT_THROW(sphere.SetRadius(-1), std::invalid_argument);
    EXPECT_THROW(sphere.SetRadius(NAN), std::invalid_argument);
    EXPECT_THROW(sphere.SetCentre({0, INFINITY, 0}), std::invalid_argument);
}

TEST_F(ColliderRaycastTest, DisabledInactiveAndFlattenedCollidersMeetNothing) {
    const Ray ray({0, 0, -10}, {0, 0, 1});
    RaycastHit hit;
    SphereCollider& disabled = Place<SphereCollider>({});
    disabled.SetEnabled(false);
    EXPECT_FALSE(disabled.Raycast(ray, Far, hit));
    BoxCollider& inactive = Place<BoxCollider>({});
    // Switches off the parent, not the collider's own object, so being inactive has to pass down
    // to the child.
    inactive.GameObject().Parent()->SetActive(false);
    EXPECT_FALSE(inactive.Raycast(ray, Far, hit));
    // A scale of 0 in y squeezes the box's space flat. That transform has no inverse, so there is
    // no local space to carry the ray into, and the answer has to be a miss.
    BoxCollider& flattened = Place<BoxCollider>({{0, 0, 0}, TurnedAboutY(0), {1, 0, 1}, {0, 0, 0}});
    EXPECT_FALSE(flattened.Raycast(ray, Far, hit));
    BoxCollider& thin = Place<BoxCollider>({});
    EXPECT_THROW(thin.SetSize({1, -1, 1}), std::invalid_argument);
    // Here the box itself is thin while its transform stays invertible, so unlike the flattened
    // one it is hit, at z = 0 and 10 from the origin.
    thin.SetSize({1, 1, 0});
    ASSERT_TRUE(thin.Raycast(ray, Far, hit)) << "a box of no depth is still a face";
    EXPECT_NEAR(hit.Distance, 10, 1e-5f);
    // A negative or NaN maximum distance gives a miss rather than an exception.
    EXPECT_FALSE(thin.Raycast(ray, -1.0f, hit));
    EXPECT_FALSE(thin.Raycast(ray, NAN, hit));
}

TEST(ColliderLayers, AreZeroToThirtyOneAndMasksHoldThem) {
    GameObject object("Tree");
    SphereCollider& sphere = object.AddComponent<SphereCollider>();
    EXPECT_EQ(sphere.Layer(), 0);
    sphere.SetLayer(31);
    EXPECT_EQ(sphere.Layer(), 31);
    EXPECT_THROW(sphere.SetLayer(32), std::invalid_argument);
    EXPECT_THROW(sphere.SetLayer(-1), std::invalid_argument);
    // The rejected values 32 and -1 must leave the earlier layer in place.
    EXPECT_EQ(sphere.Layer(), 31);

    const LayerMask trees = LayerMask::Only(8).With(9);
    EXPECT_TRUE(trees.Contains(8));
    EXPECT_TRUE(trees.Contains(9));
    EXPECT_FALSE(trees.Contains(0));
    EXPECT_FALSE(trees.Without(9).Contains(9));
    // Asking about a layer out of range is answered with false, whereas building a mask from one,
    // as Only(32) does below, throws.
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
    EXPECT_TRUE(LayerMask::Everything().Contains(31));
    EXPECT_FALSE(LayerMask::Nothing().Contains(0));
    EXPECT_THROW(LayerMask::Only(32), std::invalid_argument);
}

} // namespace
} // namespace Platform
