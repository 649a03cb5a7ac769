#include "App/ScriptedGame.h"
#include "Platform/Scripting/LiveCommands.h"
#include "Platform/Scripting/StateDump.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

using Platform::LogLevel;

namespace {

// The game as the page's hook drives it: a command handed on between two frames, each frame begun
// by the commands and ended by reporting those it finished, the dump taken between frames.
class LiveGame {
public:
    LiveGame(Platform::PreferenceStore& store, const Platform::LogCapture& log)
        : scene(store),
          commands(
              scene.Player().Host(),
              [this](const Platform::PlatformEvent& event) { scene.Player().Backend().Push(event); },
              "grove.run"),
          dump(scene.Player().Host(), log) {
        commands.Player().SetSlotPoint(
            [this](int slot) { return ScriptedGame::SlotPoint(scene.Scene(), slot); });
        dump.SetGameMembers([](nlohmann::ordered_json& members) { ScriptedGame::AddMembers(members); });
        scene.Start();
    }

    // Frames until command `id` has been played; how many that took, or nothing when it failed or
    // took more than `most`.
    std::optional<int> PlayUntilDone(int id, int most = 30) {
        for (int frames = 1; frames <= most; ++frames) {
            commands.BeginFrame();
            scene.Player().Host().RunFrame();
            for (const auto& outcome : commands.EndFrame()) {
                if (outcome.Id == id) {
                    return outcome.Failure ? std::nullopt : std::optional<int>(frames);
                }
            }
        }
        return std::nullopt;
    }

    nlohmann::json Dump() const { return nlohmann::json::parse(dump.Text(commands.Frame())); }

    GameScene scene;
    Platform::LiveCommands commands;
    Platform::StateDump dump;
};

using LiveCommandsSceneTest = GameSceneTest;

// The lesson's two saplings: the drag's promise is kept with the frame of its release, so that a
// dump right after it shows the merged tree.
TEST_F(LiveCommandsSceneTest, ADragMergesTheLessonsSaplingsAndIsDoneWithItsRelease) {
    LiveGame game(*_store, _log);
    EXPECT_EQ(game.PlayUntilDone(game.commands.Add("pause")), 1);
    EXPECT_EQ(game.PlayUntilDone(game.commands.Add("resume")), 1);
    EXPECT_EQ(game.Dump()["board"][8], 0);
    EXPECT_EQ(game.PlayUntilDone(game.commands.Add("drag 8 13")), 12);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Input | Moving tree: 8 -> 13"));
    const nlohmann::json dump = game.Dump();
    EXPECT_EQ(dump["frame"], 14);
    EXPECT_EQ(dump["board"][13], 1);
    EXPECT_EQ(dump["board"][8], -1);
    EXPECT_TRUE(game.scene.Scene().Find("Card/DiscoverPanel")->ActiveInHierarchy());
}

// A hidden page's game is paused; a test drives its time away there, and the return pays it.
TEST_F(LiveCommandsSceneTest, PauseClockAndResumePayTheTimeAwayAsAScriptsDo) {
    LiveGame game(*_store, _log);
    game.PlayUntilDone(game.commands.Add("drag 8 13"));
    for (const char* line : {"pause", "clock 3600", "resume"}) {
        EXPECT_EQ(game.PlayUntilDone(game.commands.Add(line)), 1) << line;
    }
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Away for: 3600"));
}

} // namespace
