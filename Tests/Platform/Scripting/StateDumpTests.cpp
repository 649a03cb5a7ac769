/*
 * Builds small scenes on a scripted host, takes a JSON dump of the running game and compares it
 * with the expected text. A test first changes the state through the ordinary calls (preferences,
 * components, audio, log), steps the host where time or activity matters, and then calls Take,
 * which reads what the host and the log hold at that moment. The comparisons use ordered JSON, so
 * the order of members is checked along with their values. Paths from a dump are also fed back
 * into the scene to show that they lead to the same objects.
 */
#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/Sprite.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Scripting/StateDump.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Tests/Platform/Scripting/ScriptedHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ScriptingTests {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;

// The keys come out in the order they were inserted, because Json is the ordered variant; the
// library's default object type would sort them and hide a misplaced member.
std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

Platform::GameObject& Widget(Platform::Scene& scene, const std::string& name, Platform::GameObject& parent) {
    Platform::GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<Platform::Ui::RectTransform>();
    return object;
}

TEST(StateDump, HoldsThePlatformsMembersInOrderWithTheGamesAfterTheTime) {
    ScriptedHost run("");
    Platform::StateDump dump(run.host, run.log);
    // The callback fills the same top-level object as the dump's own members, so what it adds
    // lands between "gameTime" and "prefs".
    dump.SetGameMembers([](Json& members) {
        members["board"] = Json::array({-1, 2});
        members["totalGold"] = 40;
    });
    // Three steps at 30 per second give a game time of 0.1. The frame number is the 7 handed to
    // Take, so it need not match the steps made.
    run.host.Step(3);
    const Json state = dump.Take(7);
    EXPECT_THAT(KeysOf(state), ElementsAre("frame", "gameTime", "board", "totalGold", "prefs", "objects",
                                           "soundsDropped", "sounds", "log"));
    EXPECT_EQ(state["frame"], 7);
    EXPECT_DOUBLE_EQ(state["gameTime"].get<double>(), 3.0 / 30.0);
    EXPECT_EQ(state["board"], Json::array({-1, 2}));
    EXPECT_TRUE(state["prefs"].is_object());
    EXPECT_TRUE(state["objects"].is_object());
    EXPECT_TRUE(state["sounds"].is_array());
}

TEST(StateDump, PrefsShowEveryKeyWithItsKindFlushedOrNot) {
    ScriptedHost run("");
    auto& store = *run.host.Preferences();
    store.SetInt("Gold", 120);
    store.SetString("Name", "Ağaç");
    store.SetString("Level", "7");
    ASSERT_TRUE(store.Flush());
    // Set after the flush and still expected in the dump, which therefore shows the store's
    // current values and not the last written set.
    store.SetInt("Pending", -3);
    // A key deleted before the dump must be absent, not present with null.
    store.SetInt("Deleted", 1);
    store.Delete("Deleted");
    const Json prefs = Platform::StateDump(run.host, run.log).Take(0)["prefs"];
    // Ordered objects compare member by member in sequence, so this also requires sorted keys:
    // "Level" comes before "Name" although it was set later.
    EXPECT_EQ(prefs, Json::parse(R"({"Gold": 120, "Level": "7", "Name": "Ağaç", "Pending": -3})"));
    // A number stays a number and text that looks like one stays text.
    EXPECT_TRUE(prefs["Gold"].is_number_integer());
    EXPECT_TRUE(prefs["Level"].is_string());
}

TEST(StateDump, ObjectsOfTheInterfaceShowTheirStateByPathsThatFindThemAgain) {
    ScriptedHost run("");
    Platform::Scene& scene = run.Scene();
    // Neither object carries a component of the interface, so both must be missing from the
    // expected objects below.
    scene.CreateObject("Board").CreateChild("Slot");
    Platform::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Platform::Ui::Canvas>();
    Platform::GameObject& panel = Widget(scene, "StorePanel", canvas);
    Platform::GameObject& title = Widget(scene, "TotalGoldText", panel);
    title.AddComponent<Platform::Ui::Text>().SetString("1.2K");
    // Two siblings share a name, which is what makes the dump add [0] and [1] to their paths;
    // names without a twin stay bare. Row 0 is interactable with a sprite, row 1 is neither, so
    // swapped indices would show.
    for (int row = 0; row < 2; ++row) {
        Platform::GameObject& button = Widget(scene, "BuyButton", panel);
        button.AddComponent<Platform::Ui::Button>().SetInteractable(row == 0);
        button.AddComponent<Platform::Ui::Image>().SetSprite(
            row == 0 ? std::make_shared<Platform::Sprite>("Sprites/Coin", 4, 4) : nullptr);
    }
    Platform::GameObject& hidden = Widget(scene, "DiscoverPanel", canvas);
    // An empty text must still appear as "text": "", so that it differs from an object without a
    // Text.
    Widget(scene, "RewardText", hidden).AddComponent<Platform::Ui::Text>().SetString("");
    // Just the parent is switched off. RewardText is expected as inactive too, since "active"
    // reports the state in the hierarchy and not the object's own flag.
    hidden.SetActive(false);
    run.host.Step(1);

    const Json objects = Platform::StateDump(run.host, run.log).Take(1)["objects"];
    EXPECT_EQ(objects, Json::parse(R"({
        "Canvas": {"active": true},
        "Canvas/StorePanel": {"active": true},
        "Canvas/StorePanel/TotalGoldText": {"active": true, "text": "1.2K"},
        "Canvas/StorePanel/BuyButton[0]": {"active": true, "interactable": true, "sprite": "Sprites/Coin"},
        "Canvas/StorePanel/BuyButton[1]": {"active": true, "interactable": false, "sprite": null},
        "Canvas/DiscoverPanel": {"active": false},
        "Canvas/DiscoverPanel/RewardText": {"active": false, "text": ""}
    })"));
    for (const auto& [path, state] : objects.items()) {
        SCOPED_TRACE(path);
        const Platform::GameObject* found = scene.Find(path);
        // Stops here on a path that finds nothing, before the pointer is used.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->ActiveInHierarchy(), state["active"]);
        if (state.contains("interactable")) {
            EXPECT_EQ(found->GetComponent<Platform::Ui::Button>()->Interactable(), state["interactable"]);
        }
    }
}

TEST(StateDump, SoundsAndLogLinesAreListedInOrder) {
    ScriptedHost run("");
    Platform::Scene& scene = run.Scene();
    auto& source = scene.CreateObject("Coins").AddComponent<Platform::AudioSource>();
    const auto clip = std::make_shared<Platform::AudioClip>("Sounds/Coin", 1, 44100, 4410);
    run.host.Step(2);
    source.PlayOneShot(clip);
    Platform::Log::Warning("low on gold");
    // The first sound started after 2 steps and the next starts after 3 more, hence frames 2 and
    // 5. PlayOneShot and Play must both be recorded, with the same clip and source names.
    run.host.Step(3);
    source.SetClip(clip);
    source.Play();
    Platform::Log::Error("a tree fell");

    const Json state = Platform::StateDump(run.host, run.log).Take(5);
    EXPECT_EQ(state["sounds"], Json::parse(R"([
        {"clip": "Sounds/Coin", "source": "Coins", "frame": 2},
        {"clip": "Sounds/Coin", "source": "Coins", "frame": 5}
    ])"));
    const Json& log = state["log"];
    // The log may already hold lines from starting the host, so the two expected ones are counted
    // from the end. The size check keeps size() - 2 from wrapping below zero.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], Json::parse(R"({"level": "warning", "text": "low on gold"})"));
    EXPECT_EQ(log.back(), Json::parse(R"({"level": "error", "text": "a tree fell"})"));
}

} // namespace
} // namespace ScriptingTests
