/*
 * Tests which contacts the physics pass reports, to whom, and in what order. Each object carries a
 * collider and a ContactProbe that writes its begin and end hooks as lines in a shared journal; a
 * ContactBody on at least one side makes a pair count. The tests set up a scene, start the player,
 * step it and compare the whole journal, so a missing, repeated or misplaced hook fails. They
 * cover shapes, layer masks, parties that leave, handlers that change the scene during delivery,
 * and closing. The last test loads a body's mask from a template.
 */
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/ContactBody.h"
#include "Platform/Physics/PhysicsTypes.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace PhysicsTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<object> begin|end <other>"; runs OnBegin, when set, after noting a begin.
class ContactProbe : public Platform::ComponentOf<ContactProbe> {
public:
    // Not owned. It must be set before the first contact, as the hooks use it unchecked, and must
    // outlive the steps that deliver them.
    std::vector<std::string>* Journal = nullptr;
    std::function<void(Platform::GameObject&)> OnBegin;

protected:
    void OnContactBegin(Platform::GameObject& other) override {
        // Written before OnBegin runs, so the journal keeps the order of delivery even when the
        // handler moves or deactivates objects.
        Journal->push_back(GameObject().Name() + " begin " + other.Name());
        if (OnBegin) {
            OnBegin(other);
        }
    }
    // Reads the other's name even when that object was destroyed, so it must still be readable
    // when the end is delivered.
    void OnContactEnd(Platform::GameObject& other) override {
        Journal->push_back(GameObject().Name() + " end " + other.Name());
    }
};

// TurnedBox is a box turned 45 degrees about z, so that an edge points along x.
enum class Shape { Sphere, Box, TurnedBox };

class ContactTest : public ::testing::Test {
protected:
    // Builds an object with a collider of default size and a probe, but no body: on its own it
    // starts no contact. Tests call it before the player starts.
    Platform::GameObject& Make(const std::string& name, Shape shape, const glm::vec3& position,
                               int layer = 0) {
        Platform::GameObject& object = scene.CreateObject(name);
        object.SetPosition(position);
        if (shape == Shape::Sphere) {
            object.AddComponent<Platform::SphereCollider>().SetLayer(layer);
        } else {
            object.AddComponent<Platform::BoxCollider>().SetLayer(layer);
        }
        if (shape == Shape::TurnedBox) {
            object.SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
        }
        object.AddComponent<ContactProbe>().Journal = &journal;
        return object;
    }
    // Adds the body that makes an object look for contacts; the mask holds the layers it looks
    // for.
    static Platform::ContactBody& Body(Platform::GameObject& object, Platform::LayerMask mask) {
        auto& body = object.AddComponent<Platform::ContactBody>();
        body.SetMask(mask);
        return body;
    }

    // Before the player: a closing scene calls no hooks, but nothing should rely on it here.
    std::vector<std::string> journal;
    Platform::HeadlessPlayer player;
    // Bound to the player's scene, so it has to be declared after the player.
    Platform::Scene& scene = player.Scene();
};

// One pair of shapes with two places for the mover, just outside and just inside the limit of
// contact.
struct OverlapCase {
    const char* Name;
    Shape Mover;
    // Unit shapes: the mover against a unit box (or sphere) at the origin with a body.
    Shape Still;
    glm::vec3 Apart;
    glm::vec3 Touching;
};

void PrintTo(const OverlapCase& c, std::ostream* out) {
    *out << c.Name;
}

class ContactOverlapTest : public ContactTest, public ::testing::WithParamInterface<OverlapCase> {};

// The extra steps at each place show that a lasting contact, or a lasting gap, is not reported
// again. Only Still has a body, yet both sides hear of the contact.
TEST_P(ContactOverlapTest, BeginAndEndComeExactlyOnceToBothSides) {
    const OverlapCase& overlap = GetParam();
    Body(Make("Still", overlap.Still, {0, 0, 0}), Platform::LayerMask::Everything());
    Platform::GameObject& mover = Make("Mover", overlap.Mover, overlap.Apart);
    player.Start();
    player.Step(2);
    EXPECT_THAT(journal, IsEmpty());

    mover.SetPosition(overlap.Touching);
    player.Step(3);
    mover.SetPosition(overlap.Apart);
    player.Step(3);

    EXPECT_THAT(journal,
                ElementsAre("Still begin Mover", "Mover begin Still", "Still end Mover", "Mover end Still"));
}

// All shapes reach 0.5 from their centre to a face or surface. Spheres exactly 1 apart count as
// touching. Off the corner at (0.5, 0.5), a sphere at 0.9 is 0.4 * sqrt(2) = 0.57 away and misses;
// at 0.8 it is 0.42 away and touches. The turned box meets the face at 0.5 + 0.71 = 1.21, between
// 1.25 and 1.19. On the diagonal the limit is also 1.21: (1, 1) is 1.41 away, (0.8, 0.8) is 1.13.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactOverlapTest,
    ::testing::Values(
        OverlapCase{"SphereSphere", Shape::Sphere, Shape::Sphere, {1.01f, 0, 0}, {0.99f, 0, 0}},
        OverlapCase{"SpheresTouchingAtOnePoint", Shape::Sphere, Shape::Sphere, {0, 2, 0}, {0, 1, 0}},
        OverlapCase{"SphereAgainstAFace", Shape::Sphere, Shape::Box, {0, 1.01f, 0}, {0, 0.99f, 0}},
        // Within both bounding spheres, but off the box's corner.
        OverlapCase{"SphereOffACorner", Shape::Sphere, Shape::Box, {0.9f, 0.9f, 0}, {0.8f, 0.8f, 0}},
        OverlapCase{"BoxBox", Shape::Box, Shape::Box, {0, 0, 1.01f}, {0, 0, 0.99f}},
        // Bounding spheres overlap; a face axis separates.
        OverlapCase{
            "BoxesSideBySideDiagonally", Shape::Box, Shape::Box, {1.05f, 1.05f, 0}, {0.95f, 0.95f, 0}},
        // The turned box reaches sqrt(1/2) along x; apart diagonally, only its own face axis separates.
        OverlapCase{"TurnedBoxCornerIntoAFace", Shape::TurnedBox, Shape::Box, {1.25f, 0, 0}, {1.19f, 0, 0}},
        OverlapCase{
            "TurnedBoxFaceAgainstACorner", Shape::TurnedBox, Shape::Box, {1.0f, 1.0f, 0}, {0.8f, 0.8f, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct LayerCase {
    const char* Name;
    int StillLayer;
    bool StillHasBody;
    // The one layer in the body's mask, not a bit pattern; read only when StillHasBody is set.
    // MoverMask works the same way.
    int StillMask;
    int MoverLayer;
    bool MoverHasBody;
    int MoverMask;
    bool Touch;
};

void PrintTo(const LayerCase& c, std::ostream* out) {
    *out << c.Name;
}

class ContactLayerTest : public ContactTest, public ::testing::WithParamInterface<LayerCase> {};

// The spheres overlap in each case, so only layers and bodies decide. In the last case Still's
// mask holds layer 1, Mover's layer, while Mover's mask lacks layer 2: one match is enough, and
// two bodies still give one begin per side.
TEST_P(ContactLayerTest, APairReportsWhenEitherBodysMaskHoldsTheOthersLayer) {
    const LayerCase& layers = GetParam();
    Platform::GameObject& still = Make("Still", Shape::Sphere, {0, 0, 0}, layers.StillLayer);
    Platform::GameObject& mover = Make("Mover", Shape::Sphere, {0.5f, 0, 0}, layers.MoverLayer);
    if (layers.StillHasBody) {
        Body(still, Platform::LayerMask::Only(layers.StillMask));
    }
    if (layers.MoverHasBody) {
        Body(mover, Platform::LayerMask::Only(layers.MoverMask));
    }
    player.Start();
    player.Step();

    if (layers.Touch) {
        // Still was made first and is told first, even in the case where only Mover has a body.
        EXPECT_THAT(journal, ElementsAre("Still begin Mover", "Mover begin Still"));
    } else {
        EXPECT_THAT(journal, IsEmpty());
    }
}

// Layer 1 trees, layer 2 ground.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactLayerTest,
    ::testing::Values(LayerCase{"TreeBodyTouchesATree", 1, true, 1, 1, false, 0, true},
                      LayerCase{"TreeBodyIgnoresTheGround", 1, true, 1, 2, false, 0, false},
                      LayerCase{"TheGroundsOwnBodyStillReports", 1, false, 0, 2, true, 1, true},
                      LayerCase{"NoBodyNoContact", 1, false, 0, 1, false, 0, false},
                      LayerCase{"TwoTreeBodiesIgnoringTheGround", 2, true, 1, 1, true, 1, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The ways an object can drop out of a contact while its partner stays.
enum class Departure { Deactivated, Destroyed, ColliderDisabled, ParentDeactivated };

// Also supplies the test names through PrintToStringParamName, so each text must be unique and
// hold only characters allowed in a test name.
void PrintTo(Departure departure, std::ostream* out) {
    switch (departure) {
    case Departure::Deactivated:
        *out << "Deactivated";
        break;
    case Departure::Destroyed:
        *out << "Destroyed";
        break;
    case Departure::ColliderDisabled:
        *out << "ColliderDisabled";
        break;
    case Departure::ParentDeactivated:
        *out << "ParentDeactivated";
        break;
    }
}

class ContactDepartureTest : public ContactTest, public ::testing::WithParamInterface<Departure> {};

// Still touches both Gone and Stays. These two lie exactly 1 apart, but neither has a body, so
// they form no contact of their own.
TEST_P(ContactDepartureTest, ADepartedPartyEndsItsContactsForTheOtherSideOnly) {
    Platform::GameObject& parent = scene.CreateObject("Parent");
    Body(Make("Still", Shape::Sphere, {0, 0, 0}), Platform::LayerMask::Everything());
    Platform::GameObject& gone = Make("Gone", Shape::Sphere, {0.5f, 0, 0});
    // Lets ParentDeactivated switch Gone off through the hierarchy; the other cases leave the
    // parent alone.
    gone.SetParent(&parent);
    Make("Stays", Shape::Sphere, {-0.5f, 0, 0});
    player.Start();
    player.Step();
    // Drops the begins, so that only what follows the departure is compared.
    journal.clear();

    switch (GetParam()) {
    case Departure::Deactivated:
        gone.SetActive(false);
        break;
    case Departure::Destroyed:
        scene.Destroy(gone);
        break;
    case Departure::ColliderDisabled:
        gone.GetComponent<Platform::SphereCollider>()->SetEnabled(false);
        break;
    case Departure::ParentDeactivated:
        parent.SetActive(false);
        break;
    }
    player.Step(3);

    // Gone hears nothing, even when just its collider was disabled and the object itself is still
    // active. The one contact left is Still with Stays.
    EXPECT_THAT(journal, ElementsAre("Still end Gone"));
    EXPECT_EQ(player.Host().Contacts().ContactCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactDepartureTest,
                         ::testing::Values(Departure::Deactivated, Departure::Destroyed,
                                           Departure::ColliderDisabled, Departure::ParentDeactivated),
                         ::testing::PrintToStringParamName());

TEST_F(ContactTest, AReactivatedPartyBeginsAgain) {
    Body(Make("Still", Shape::Sphere, {0, 0, 0}), Platform::LayerMask::Everything());
    Platform::GameObject& back = Make("Back", Shape::Sphere, {0.5f, 0, 0});
    player.Start();
    player.Step();
    back.SetActive(false);
    // A step while Back is inactive lets the pass end the old contact before a new one begins.
    player.Step();
    back.SetActive(true);
    player.Step();

    EXPECT_THAT(journal, ElementsAre("Still begin Back", "Back begin Still", "Still end Back",
                                     "Still begin Back", "Back begin Still"));
}

// Unlike a departed party, both objects stay active with their colliders enabled, so both are told
// of the end.
TEST_F(ContactTest, ABodyThatIsDisabledEndsItsContactsForBothSides) {
    Platform::ContactBody& body =
        Body(Make("Still", Shape::Sphere, {0, 0, 0}), Platform::LayerMask::Everything());
    Make("Other", Shape::Sphere, {0.5f, 0, 0});
    player.Start();
    player.Step();
    journal.clear();

    body.SetEnabled(false);
    player.Step(2);

    EXPECT_THAT(journal, ElementsAre("Still end Other", "Other end Still"));
}

TEST_F(ContactTest, AHandlerThatMovesObjectsDuringDeliveryDoesNotDisturbThePass) {
    Platform::GameObject& still = Make("Still", Shape::Sphere, {0, 0, 0});
    Body(still, Platform::LayerMask::Everything());
    Platform::GameObject& first = Make("First", Shape::Sphere, {0.5f, 0, 0});
    Make("Second", Shape::Sphere, {-0.5f, 0, 0});
    // Its first begin throws both partners far away before they hear of the contact.
    still.GetComponent<ContactProbe>()->OnBegin = [&](Platform::GameObject& other) {
        // Acts on the first begin only; the one from Second must not move anything again.
        if (other.Name() == "First") {
            first.SetPosition({50, 0, 0});
            scene.Find("Second")->SetPosition({-50, 0, 0});
        }
    };
    player.Start();
    player.Step();
    // Second's begin arrives although it is already far away: the pass settles its contacts before
    // it calls the hooks.
    EXPECT_THAT(journal, ElementsAre("Still begin First", "First begin Still", "Still begin Second",
                                     "Second begin Still"));

    journal.clear();
    // The next pass sees the new positions and ends both contacts; the second step shows that the
    // ends come once.
    player.Step(2);
    EXPECT_THAT(journal,
                ElementsAre("Still end First", "First end Still", "Still end Second", "Second end Still"));
}

TEST_F(ContactTest, AHandlerThatDeactivatesItsPartnerEndsTheContactItJustBegan) {
    Platform::GameObject& still = Make("Still", Shape::Sphere, {0, 0, 0});
    Body(still, Platform::LayerMask::Everything());
    Platform::GameObject& partner = Make("Partner", Shape::Sphere, {0.5f, 0, 0});
    // Still hears of the contact first, so Partner is inactive before its own begin is due and
    // gets neither a begin nor an end.
    still.GetComponent<ContactProbe>()->OnBegin = [&](Platform::GameObject&) { partner.SetActive(false); };
    player.Start();
    player.Step(3);

    EXPECT_THAT(journal, ElementsAre("Still begin Partner", "Still end Partner"));
    EXPECT_EQ(player.Host().Contacts().ContactCount(), 0u);
}

TEST(ContactClosing, AClosingSceneEndsNoContacts) {
    std::vector<std::string> journal;
    {
        // The inner scope destroys the player while the journal is still alive to be checked.
        Platform::HeadlessPlayer player;
        // Both objects stay at the same default position and so overlap from the start.
        for (const char* name : {"One", "Two"}) {
            Platform::GameObject& object = player.Scene().CreateObject(name);
            object.AddComponent<Platform::SphereCollider>();
            object.AddComponent<Platform::ContactBody>();
            object.AddComponent<ContactProbe>().Journal = &journal;
        }
        player.Start();
        player.Step();
    }

    EXPECT_THAT(journal, ElementsAre("One begin Two", "Two begin One"));
}

TEST(ContactBodyTemplate, ATemplateGivesABodyItsMaskOfLayers) {
    Platform::TempFolder folder;
    folder.Write("Prefabs/Tree.prefab.json", R"({
      "name": "Tree",
      "components": [
        { "type": "SphereCollider", "Layer": 1, "Radius": 0.4 },
        { "type": "ContactBody", "Mask": 6 }
      ]
    })");
    // The types are registered before the load, because the template names its components by type.
    auto registry = std::make_shared<Platform::ComponentRegistry>();
    Platform::RegisterPhysicsTypes(*registry);
    Platform::AssetLoader loader(folder.Path(), registry);

    // The asset is named without its ".prefab.json" ending.
    const auto tree = loader.Load<Platform::Template>("Prefabs/Tree");
    ASSERT_NE(tree, nullptr) << loader.LastError();
    const auto* body = tree->Root().GetComponent<Platform::ContactBody>();
    ASSERT_NE(body, nullptr);
    // Layer n is bit n of the number in the file: 6 is 2 + 4, so bits 1 and 2 are set.
    EXPECT_EQ(body->Mask(), Platform::LayerMask::Only(1).With(2));
}

} // namespace
} // namespace PhysicsTests
