#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace PhysicsTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

template <class T>
std::vector<T*> Listed(const Platform::Scene& scene) {
    std::vector<T*> found;
    for (T* component : scene.Enabled<T>()) {
        found.push_back(component);
    }
    return found;
}

// The pointer and the contacts walk the scene's colliders, the renderer its cameras and renderers:
// each kind must be in its list while enabled on an active object, and only then.
TEST(ColliderList, SpheresAndBoxesShareTheColliderListWhileEnabledOnActiveObjects) {
    Platform::HeadlessPlayer player;
    Platform::Scene& scene = player.Scene();
    auto& sphere = scene.CreateObject("Tree").AddComponent<Platform::SphereCollider>();
    auto& box = scene.CreateObject("Ground").AddComponent<Platform::BoxCollider>();
    auto& camera = scene.CreateObject("Camera").AddComponent<Platform::Camera>();
    player.Start();

    EXPECT_THAT(Listed<Platform::Collider>(scene), ElementsAre(&sphere, &box));
    EXPECT_THAT(Listed<Platform::Camera>(scene), ElementsAre(&camera));
    EXPECT_THAT(Listed<Platform::MeshRenderer>(scene), IsEmpty());

    sphere.SetEnabled(false);
    box.GameObject().SetActive(false);
    EXPECT_THAT(Listed<Platform::Collider>(scene), IsEmpty());

    box.GameObject().SetActive(true);
    sphere.SetEnabled(true);
    EXPECT_THAT(Listed<Platform::Collider>(scene), ElementsAre(&box, &sphere));
}

} // namespace
} // namespace PhysicsTests
