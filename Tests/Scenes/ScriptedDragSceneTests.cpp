/*
 * Plays short text scripts against the whole game scene and checks that a scripted drag or click
 * travels as pointer input, so whatever covers a widget takes the click. Runner parses the script
 * and ties it to one scene; a test then calls Turn to go frame by frame, or Run to go on to the
 * script's quit. The later tests compare the runner's dump with the live game and check how slot
 * numbers map to points on the screen.
 */
#include "Source/SC/S.h"
#include "App/ScriptedGame.h"
#include "Platform/Scripting/Script.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/ScriptRunner.h"
#include "Source/Action/Game.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::LogLevel;

namespace {

class ScriptedDragSceneTest : public GameSceneTest {
protected:
    // The runner works on the scene's own host and backend, so each test declares the scene first
    // and keeps it alive as long as the runner.
    Platform::ScriptRunner Runner(GameScene& scene, std::string_view script) {
        // Script errors quote the name passed to Parse, and the last test expects it in the
        // message.
        Platform::ScriptRunner runner(scene.Player().Host(), scene.Player().Backend(),
                                      Platform::Script::Parse(script, "drag.script"), _log);
        ScriptedGame::Attach(runner, scene.Scene());
        return runner;
    }
};

// The lesson's two saplings: the press at frame 5, ten moves, the release at frame 16.
TEST_F(ScriptedDragSceneTest, DragPressesOnTheTreeOfASlotAndReleasesOverTheOtherThroughThePointer) {
    GameScene scene(*_store);
    Platform::ScriptRunner runner = Runner(scene, "at 5 drag 8 13\nat 40 quit\n");
    // The loop ends with Frame() at 16 and that frame not yet played, so the release is still to
    // come; the next Turn carries it out.
    while (runner.Frame() < 16) {
        runner.Turn();
    }
    EXPECT_EQ(scene.Board(), Board({{8, 0}, {13, 0}})) << "not released before frame 16";
    EXPECT_FALSE(_log.ContainsText("Input | Moving tree"));
    runner.Turn();
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Input | Moving tree: 8 -> 13"));
    // Two level 0 trees became one of level 1 in the target slot 13, and slot 8 is empty.
    EXPECT_EQ(scene.Board(), Board({{13, 1}}));
    EXPECT_EQ(scene.ShownBoard(), Board({{13, 1}}));
}

// A click is a player's press at the widget's centre: on the shop button under the new tree's card
// it reaches the card, and the run goes on with the store closed.
TEST_F(ScriptedDragSceneTest, AClickOnAButtonUnderTheCardReachesTheCardAndTheRunGoesOn) {
    GameScene scene(*_store);
    Platform::ScriptRunner runner = Runner(scene, "at 5 drag 8 13\nat 20 click StoreButton\nat 30 quit\n");
    EXPECT_NO_THROW(runner.Run());
    EXPECT_EQ(runner.Frame(), 30);
    EXPECT_TRUE(scene.Scene().Find("Card/DiscoverPanel")->ActiveInHierarchy());
    EXPECT_FALSE(scene.Scene().Find("Store/StoreCanvas/StorePanel")->ActiveInHierarchy());

    // Without the card the same click opens the store.
    _store = Platform::PreferenceStore::OpenInMemory();
    // The new store makes this a first run again, and without a drag no merge brings up the card
    // before the click.
    GameScene uncovered(*_store);
    Platform::ScriptRunner clicking = Runner(uncovered, "at 20 click StoreButton\nat 30 quit\n");
    clicking.Run();
    EXPECT_TRUE(uncovered.Scene().Find("Store/StoreCanvas/StorePanel")->ActiveInHierarchy());
}

TEST_F(ScriptedDragSceneTest, DumpCarriesTheBoardGoldCountdownAndPricesAfterGameTime) {
    // Two level 2 trees side by side: dragging slot 0 onto slot 1 leaves a level 3 tree in slot 1,
    // which the dump must show.
    SetEarlierRun(Record(Board({{0, 2}, {1, 2}}), 75.5, 0));
    GameScene scene(*_store);
    Platform::ScriptRunner runner = Runner(scene, "at 3 drag 0 1\nat 20 quit\n");
    runner.Run();
    const nlohmann::ordered_json dump = runner.Dump().Take(runner.Frame());
    std::vector<std::string> keys;
    for (const auto& [key, value] : dump.items()) {
        keys.push_back(key);
    }
    // An ordered_json keeps insertion order, so this pins the order of the keys as well as their
    // names.
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "gameTime", "board", "totalGold", "treeTime",
                                              "purchasePrices", "prefs", "objects", "soundsDropped", "sounds",
                                              "log"}));
    EXPECT_EQ(dump["board"].get<std::vector<int>>(), scene.Board());
    EXPECT_EQ(dump["board"][1], 3);
    // Exact equality is right here: no frame runs between the dump and this read.
    EXPECT_EQ(dump["totalGold"].get<double>(), Gold::TotalGold());
    EXPECT_GT(dump["totalGold"].get<double>(), 75.5);
    EXPECT_EQ(dump["treeTime"].get<float>(), scene.TheGame().TreeTime());
    EXPECT_EQ(dump["purchasePrices"].get<std::vector<double>>(), S::PurchasePrices());
    EXPECT_EQ(dump["purchasePrices"].size(), 50u);
}

TEST_F(ScriptedDragSceneTest, SlotPointsAreTheSlotsOnTheScreenAndNothingOffTheBoard) {
    GameScene scene(*_store);
    scene.Start();
    // Slots count along z first, five to a column: 4 ends slot 0's column and 20 = 4 * 5 starts
    // the last one. Screen y grows downwards, so the far slot has the smaller y.
    const std::optional<glm::vec2> near = ScriptedGame::SlotPoint(scene.Scene(), 0);
    const std::optional<glm::vec2> far = ScriptedGame::SlotPoint(scene.Scene(), 4);
    const std::optional<glm::vec2> right = ScriptedGame::SlotPoint(scene.Scene(), 20);
    ASSERT_TRUE(near && far && right);
    // +z runs up the screen, +x to the right; the board is within the 1080 x 1920 picture.
    EXPECT_LT(far->y, near->y);
    EXPECT_GT(right->x, near->x);
    for (const glm::vec2& point : {*near, *far, *right}) {
        EXPECT_GT(point.x, 0.0f);
        EXPECT_LT(point.x, 1080.0f);
        EXPECT_GT(point.y, 0.0f);
        EXPECT_LT(point.y, 1920.0f);
    }
    // Valid slots are 0 to 24; the first number past either end gives an empty optional.
    EXPECT_FALSE(ScriptedGame::SlotPoint(scene.Scene(), 25));
    EXPECT_FALSE(ScriptedGame::SlotPoint(scene.Scene(), -1));

    Platform::ScriptRunner runner = Runner(scene, "at 1 drag 3 25\n");
    // Parsing accepts slot 25. This turn plays frame 0, where nothing is due, and the next one
    // reaches the drag and throws.
    runner.Turn();
    try {
        runner.Turn();
        FAIL() << "a drag to slot 25 was carried out";
    } catch (const Platform::ScriptError& error) {
        EXPECT_STREQ(error.what(), "drag.script:1: the board has no slot 25");
    }
}

} // namespace
