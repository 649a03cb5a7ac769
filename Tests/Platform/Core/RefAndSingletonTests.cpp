#include "Platform/Core/GameError.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace CoreTests {
namespace {

using Platform::GameError;
using Platform::GameObject;
using Platform::HeadlessPlayer;
using Platform::Ref;
using Platform::Singleton;

class Marker : public Platform::ComponentOf<Marker> {};

// A scene-wide component reached by class, as the game's Instance accessors do.
class Keeper : public Platform::ComponentOf<Keeper> {
public:
    static Keeper& Instance() { return Singleton<Keeper>::Instance(); }
    int Id = 0;
};

TEST(Ref, ItTestsFalseOnceItsTargetIsDestroyedAtTheEndOfTheFrame) {
    HeadlessPlayer player;
    GameObject& parent = player.Scene().CreateObject("Parent");
    GameObject& child = parent.CreateChild("Child");
    Marker& marker = child.AddComponent<Marker>();
    player.Step(1);

    Ref<GameObject> toParent(parent);
    Ref<GameObject> toChild(&child);
    Ref<Marker> toMarker(marker);
    Ref<Platform::Component> asBase(toMarker);
    EXPECT_EQ(toMarker.Get(), &marker);
    EXPECT_EQ(asBase.Get(), &marker);
    EXPECT_TRUE(toChild == &child);

    player.Scene().Destroy(parent);
    EXPECT_TRUE(toParent);
    EXPECT_TRUE(toMarker);
    player.Step(1);
    EXPECT_FALSE(toParent);
    EXPECT_FALSE(toChild);
    EXPECT_FALSE(toMarker);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(toMarker.Get(), nullptr);
    // Two dead references compare equal, as both point at nothing.
    EXPECT_TRUE(toParent == toChild);
}

TEST(Ref, AnEmptyReferenceIsFalseAndOutlivesEverything) {
    Ref<GameObject> none;
    Ref<GameObject> fromNull(static_cast<GameObject*>(nullptr));
    EXPECT_FALSE(none);
    EXPECT_FALSE(fromNull);
    Ref<GameObject> survivor;
    {
        GameObject object("Temporary");
        survivor = object;
        EXPECT_TRUE(survivor);
    }
    EXPECT_FALSE(survivor);
    survivor.Reset();
    EXPECT_FALSE(survivor);
}

TEST(Singleton, ItFindsTheScenesOneObjectOfItsClassAndForgetsItWhenItGoes) {
    HeadlessPlayer player;
    Keeper& first = player.Scene().CreateObject("Game").AddComponent<Keeper>();
    first.Id = 1;
    player.Step(1);
    EXPECT_EQ(&Keeper::Instance(), &first);
    EXPECT_TRUE(Singleton<Keeper>::Exists());

    player.Scene().Destroy(first.GameObject());
    EXPECT_EQ(Keeper::Instance().Id, 1); // still there until the end of the frame
    player.Step(1);
    EXPECT_FALSE(Singleton<Keeper>::Exists());
    EXPECT_THROW(Keeper::Instance(), GameError);

    GameObject& inactive = player.Scene().CreateObject("Game");
    inactive.SetActive(false);
    Keeper& second = inactive.AddComponent<Keeper>();
    second.Id = 2;
    // An inactive object counts: the instance exists before its object is shown.
    EXPECT_EQ(Keeper::Instance().Id, 2);
}

TEST(Singleton, EachSceneHasItsOwnInstance) {
    auto first = std::make_unique<HeadlessPlayer>();
    first->Scene().CreateObject("Game").AddComponent<Keeper>().Id = 1;
    first->Step(1);
    EXPECT_EQ(Keeper::Instance().Id, 1);

    // A new scene becomes the active one and has its own.
    auto second = std::make_unique<HeadlessPlayer>();
    second->Scene().CreateObject("Game").AddComponent<Keeper>().Id = 2;
    EXPECT_EQ(Keeper::Instance().Id, 2);
    // Running a frame of the first makes it the active one again.
    first->Step(1);
    EXPECT_EQ(Keeper::Instance().Id, 1);

    // A scene that closes takes its instance with it, even if the next one is made in its place.
    first.reset();
    second.reset();
    auto third = std::make_unique<HeadlessPlayer>();
    EXPECT_FALSE(Singleton<Keeper>::Exists());
    EXPECT_THROW(Keeper::Instance(), GameError);
    third->Scene().CreateObject("Game").AddComponent<Keeper>().Id = 3;
    third->Step(1);
    EXPECT_EQ(Keeper::Instance().Id, 3);
}

TEST(Singleton, WhenTheActiveSceneClosesTheMostRecentOtherOneTakesOver) {
    HeadlessPlayer game;
    game.Scene().CreateObject("Game").AddComponent<Keeper>().Id = 1;
    {
        // A scene made for a moment (a loading screen, a test's helper) is the active one while it lives.
        Platform::Scene loading;
        EXPECT_EQ(Platform::Scene::Active(), &loading);
        EXPECT_FALSE(Singleton<Keeper>::Exists());
    }
    EXPECT_EQ(Platform::Scene::Active(), &game.Scene());
    EXPECT_EQ(Keeper::Instance().Id, 1);
}

TEST(Singleton, ALookUpThatFoundNoneIsAskedAgainOnceAComponentJoinsTheScene) {
    HeadlessPlayer player;
    player.Start();
    EXPECT_FALSE(Singleton<Keeper>::Exists());
    // Neither a new object nor another class nor a template's component changes the answer...
    GameObject& holder = player.Scene().CreateObject("Holder");
    holder.AddComponent<Marker>();
    GameObject templ("Template");
    templ.AddComponent<Keeper>().Id = 7;
    EXPECT_FALSE(Singleton<Keeper>::Exists());

    // ...a copy of that template in the scene does,
    player.Scene().Instantiate(templ);
    EXPECT_EQ(Keeper::Instance().Id, 7);

    // and so does one added to an object already there, after the copy is gone.
    player.Scene().Destroy(*player.Scene().Find("Template(Clone)"));
    player.Step(1);
    EXPECT_FALSE(Singleton<Keeper>::Exists());
    holder.AddComponent<Keeper>().Id = 8;
    EXPECT_EQ(Keeper::Instance().Id, 8);
}

TEST(Singleton, ANoneRememberedInOneSceneIsNotTheAnswerInAnother) {
    auto first = std::make_unique<HeadlessPlayer>();
    first->Scene().CreateObject("Other").AddComponent<Marker>();
    EXPECT_FALSE(Singleton<Keeper>::Exists());
    first.reset();
    // The next scene may well be made at the same address, and gets as many components.
    auto second = std::make_unique<HeadlessPlayer>();
    second->Scene().CreateObject("Game").AddComponent<Keeper>().Id = 2;
    EXPECT_EQ(Keeper::Instance().Id, 2);
}

TEST(Singleton, WithoutAnInstanceTheErrorNamesTheClass) {
    HeadlessPlayer player;
    try {
        Keeper::Instance();
        FAIL() << "no error";
    } catch (const GameError& error) {
        EXPECT_THAT(error.what(),
                    ::testing::AllOf(::testing::StartsWith("There is no "), ::testing::HasSubstr("Keeper")));
    }
}

} // namespace
} // namespace CoreTests
