#include "Source/SC/S.h"
#include "App/Options.h"
#include "App/Runner.h"
#include "App/SimBot.h"
#include "App/Simulation.h"
#include "Platform/Core/Clock.h"
#include "Platform/Scripting/Script.h"
#include "Source/SC/C.h"
#include "Source/Single/Gold.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bot = SimulateOptions::Bot;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    return nlohmann::json::parse(ReadText(file));
}

// Each run starts from a fresh save, as a new process would, with the class-wide gold and prices
// back at their start.
class SimulationSceneTest : public GameSceneTest {
protected:
    std::filesystem::path Simulate(Bot bot, double hours, std::optional<std::pair<int, int>> sessions,
                                   const std::string& name) {
        Gold::ResetForTests();
        S::ResetForTests();
        Options options;
        options.Headless = true;
        options.Seed = 11;
        options.LocalTimeTicks = Platform::Clock::ParseLocalDateTime(SimulateOptions::DefaultStart);
        options.AssetsDir = GROVE_ASSETS;
        options.DataDir = _folder.Path() / (name + "-data");
        options.Simulate = SimulateOptions{
            .Player = bot, .Hours = hours, .Out = _folder.Path() / name, .Sessions = sessions, .Quiet = true};
        EXPECT_EQ(::Run(options), 0);
        return options.Simulate->Out;
    }

    // Plays `script` as `grove --headless --script` does; returns the last frame's dump.
    nlohmann::json Replay(const std::filesystem::path& script) {
        Gold::ResetForTests();
        S::ResetForTests();
        Options options;
        options.Headless = true;
        options.Seed = 11;
        options.LocalTimeTicks = Platform::Clock::ParseLocalDateTime(SimulateOptions::DefaultStart);
        options.AssetsDir = GROVE_ASSETS;
        options.DataDir = script.string() + "-replay-data";
        options.Script = Platform::Script::Read(script);
        options.DumpState = script.string() + ".json";
        EXPECT_EQ(::Run(options), 0);
        return ReadJson(*options.DumpState);
    }

    static long Count(const std::string& text, const std::string& part) {
        long count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }

    Platform::TempFolder _folder;
};

TEST_F(SimulationSceneTest, TheSameSeedWritesTheSameFiles) {
    const std::filesystem::path first = Simulate(Bot::Greedy, 0.05, std::nullopt, "first");
    const std::filesystem::path second = Simulate(Bot::Greedy, 0.05, std::nullopt, "second");
    for (const char* file : {"timeline.csv", "levels.csv", "actions.script"}) {
        EXPECT_EQ(ReadText(first / file), ReadText(second / file)) << file;
    }
    nlohmann::json one = ReadJson(first / "summary.json");
    nlohmann::json two = ReadJson(second / "summary.json");
    one.erase("wallSeconds");
    two.erase("wallSeconds");
    EXPECT_EQ(one, two);
    // Three minutes of play: a row each minute after the header.
    EXPECT_EQ(Count(ReadText(first / "timeline.csv"), "\n"), 4);
    EXPECT_GT(one["merges"].get<long>(), 0);
}

struct ReplayCase {
    const char* Name;
    Bot Player;
    double Hours;
    std::optional<std::pair<int, int>> Sessions;
};

class SimulationReplayTest : public SimulationSceneTest, public ::testing::WithParamInterface<ReplayCase> {};

// The bot's commands, played as a script from the same seed and start, reach the same board, gold
// and frame: nothing the bot did went around the commands it wrote.
TEST_P(SimulationReplayTest, TheActionsReplayToTheSameEnd) {
    const ReplayCase& run = GetParam();
    const std::filesystem::path folder = Simulate(run.Player, run.Hours, run.Sessions, run.Name);
    const nlohmann::json summary = ReadJson(folder / "summary.json");
    const nlohmann::json replayed = Replay(folder / "actions.script");
    EXPECT_EQ(replayed["board"], summary["board"]);
    EXPECT_DOUBLE_EQ(replayed["totalGold"].get<double>(), summary["finalGold"].get<double>());
    EXPECT_EQ(replayed["frame"], summary["frames"]);
}

INSTANTIATE_TEST_SUITE_P(Simulation, SimulationReplayTest,
                         ::testing::Values(ReplayCase{"greedy", Bot::Greedy, 0.05, std::nullopt},
                                           // One minute a session, 24 a day: each hour a minute of play
                                           // and the rest away, paid at the resume.
                                           ReplayCase{"casual", Bot::Casual, 2.5, std::pair{24, 1}}),
                         [](const auto& info) { return std::string(info.param.Name); });

class SimulationBuyTest : public SimulationSceneTest, public ::testing::WithParamInterface<ReplayCase> {};

// A press on a store row that does not buy (too dear, the board full, the row scrolled out of the
// list's view) would be a purchase that the bot tries and the game refuses.
TEST_P(SimulationBuyTest, TheBotPressesBuyOnlyWhenThePurchaseGoesThrough) {
    const ReplayCase& run = GetParam();
    const std::filesystem::path folder = Simulate(run.Player, run.Hours, run.Sessions, run.Name);
    const long presses = Count(ReadText(folder / "actions.script"), "/BuyButton");
    EXPECT_GT(presses, 0);
    EXPECT_EQ(ReadJson(folder / "summary.json")["purchases"].get<long>(), presses);
}

// A day of casual play reaches the levels whose rows sit below the list's first view.
INSTANTIATE_TEST_SUITE_P(Simulation, SimulationBuyTest,
                         ::testing::Values(ReplayCase{"greedy", Bot::Greedy, 0.05, std::nullopt},
                                           ReplayCase{"casual", Bot::Casual, 24, std::pair{3, 10}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SimulationSceneTest, AwaySessionsArePaidAsTheGamePaysTimeAway) {
    const std::filesystem::path folder = Simulate(Bot::Idle, 2.5, std::pair{24, 1}, "idle");
    const std::string actions = ReadText(folder / "actions.script");
    // Away until the next session, the last time only until the hours are over.
    EXPECT_EQ(Count(actions, " pause\n"), 3);
    EXPECT_EQ(Count(actions, " clock +3540\n"), 2);
    EXPECT_EQ(Count(actions, " clock +1740\n"), 1);
    // The run ends on the first frame back, which pays the last time away.
    EXPECT_EQ(Count(actions, " resume\n"), 3);
    const nlohmann::json summary = ReadJson(folder / "summary.json");
    EXPECT_DOUBLE_EQ(summary["playedSeconds"].get<double>() + summary["awaySeconds"].get<double>(),
                     2.5 * 3600 + Simulation::FrameSeconds);
    EXPECT_GT(summary["offlineGold"].get<double>(), 0);
}

// An idle hour in two halves, 30 minutes of play and 30 away, written out by hand as a tester
// would: the simulation's minute rows, offline gold and end are those that the plain scripted game
// reaches. A row late by a frame, or time away paid twice or not at all, shows here.
TEST_F(SimulationSceneTest, AnHourMatchesTheSameActionsWrittenByHand) {
    const std::filesystem::path folder = Simulate(Bot::Idle, 1, std::pair{2, 30}, "hour");
    const std::filesystem::path script = _folder.Path() / "hand.script";
    std::ofstream(script) << "at 27000 dump " << (_folder.Path() / "minute15.json").string() << "\n"
                          << "at 54000 dump " << (_folder.Path() / "left.json").string() << "\n"
                          << "at 54000 pause\n"
                             "at 54000 clock +1800\n"
                             "at 54001 resume\n"
                             "at 54002 quit\n";
    const nlohmann::json end = Replay(script);
    const nlohmann::json minute15 = ReadJson(_folder.Path() / "minute15.json");
    const nlohmann::json left = ReadJson(_folder.Path() / "left.json");

    std::vector<std::vector<std::string>> rows;
    std::istringstream timeline(ReadText(folder / "timeline.csv"));
    for (std::string line; std::getline(timeline, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    // The header, then a row for each of the 30 minutes of play.
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[15][0], "900");
    EXPECT_NEAR(std::stod(rows[15][1]), minute15["totalGold"].get<double>(), 1e-6);
    EXPECT_NEAR(std::stod(rows[30][1]), left["totalGold"].get<double>(), 1e-6);
    const auto trees = [](const nlohmann::json& dump) {
        return std::count_if(dump["board"].begin(), dump["board"].end(),
                             [](const auto& l) { return l >= 0; });
    };
    EXPECT_EQ(std::stol(rows[15][3]), trees(minute15));

    const nlohmann::json summary = ReadJson(folder / "summary.json");
    EXPECT_EQ(summary["frames"], end["frame"]);
    EXPECT_EQ(summary["board"], end["board"]);
    EXPECT_DOUBLE_EQ(summary["finalGold"].get<double>(), end["totalGold"].get<double>());
    EXPECT_DOUBLE_EQ(summary["awaySeconds"].get<double>(), 1800);
    EXPECT_NEAR(summary["offlineGold"].get<double>(),
                end["totalGold"].get<double>() - left["totalGold"].get<double>(), 1e-6);
    EXPECT_GT(summary["offlineGold"].get<double>(), 0);
}

struct BoardCase {
    const char* Name;
    std::vector<int> Board;
    double Gold;
    Bot Player;
    std::vector<std::string> Expected;
};

class SimBotTest : public GameSceneTest, public ::testing::WithParamInterface<BoardCase> {};

// What the bot answers on the first free turn of a board it sees.
TEST_P(SimBotTest, AnswersTheBoardAtOnce) {
    const BoardCase& board = GetParam();
    SetEarlierRun(Record(board.Board, board.Gold, 0));
    // The store sells the levels below the highest reached.
    _store->SetInt(C::KeyLastUnlockedTree, 5);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    SimBot bot(board.Player);
    EXPECT_EQ(bot.Choose(game.Scene(), 1), board.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Simulation, SimBotTest,
    ::testing::Values(
        BoardCase{"GreedyMergesThePair",
                  GameSceneTest::Board({{3, 2}, {17, 2}, {5, 4}}),
                  1e9,
                  Bot::Greedy,
                  {"drag 3 17"}},
        BoardCase{"GreedyOpensTheStoreWhenABuyGoesThrough",
                  GameSceneTest::Board({{3, 2}}),
                  1e9,
                  Bot::Greedy,
                  {"click StoreButton"}},
        BoardCase{"GreedyBoostsWhenNothingBuys",
                  GameSceneTest::Board({{3, 2}}),
                  0,
                  Bot::Greedy,
                  {"click RainbowButton"}},
        BoardCase{"GreedyBuysNothingOnAFullBoard",
                  GameSceneTest::Board({{0, 1},   {1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 6},   {6, 7},
                                        {7, 8},   {8, 9},   {9, 10},  {10, 11}, {11, 12}, {12, 13}, {13, 14},
                                        {14, 15}, {15, 16}, {16, 17}, {17, 18}, {18, 19}, {19, 20}, {20, 21},
                                        {21, 22}, {22, 23}, {23, 24}, {24, 25}}),
                  1e30,
                  Bot::Greedy,
                  {"click RainbowButton"}},
        BoardCase{"CasualMergesToo", GameSceneTest::Board({{3, 2}, {17, 2}}), 0, Bot::Casual, {"drag 3 17"}},
        BoardCase{"IdleNeverTouches", GameSceneTest::Board({{3, 2}, {17, 2}}), 1e9, Bot::Idle, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
