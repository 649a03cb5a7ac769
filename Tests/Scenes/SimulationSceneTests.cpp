#include "Source/SC/S.h"
#include "App/Options.h"
#include "App/Runner.h"
#include "App/SimBot.h"
#include "App/Simulation.h"
#include "Platform/Core/Clock.h"
#include "Platform/Host/QuitSignals.h"
#include "Platform/Scripting/Script.h"
#include "Source/SC/C.h"
#include "Source/Single/Gold.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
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
    // `earlier`: the save that the run starts from (a fresh game without it).
    std::filesystem::path Simulate(Bot bot, double hours, std::optional<std::pair<int, int>> sessions,
                                   const std::string& name,
                                   std::optional<PlayerData> earlier = std::nullopt) {
        Gold::ResetForTests();
        S::ResetForTests();
        Options options;
        if (earlier) {
            earlier->Time =
                std::to_string(*Platform::Clock::ParseLocalDateTime(SimulateOptions::DefaultStart));
            options.TextPrefs = {{C::KeyPD, earlier->ToJson()}, {C::TutorialShown, "true"}};
            options.IntPrefs = {{C::KeyLastUnlockedTree, 17}};
        }
        options.Headless = true;
        options.Seed = 11;
        options.LocalTimeTicks = Platform::Clock::ParseLocalDateTime(SimulateOptions::DefaultStart);
        options.AssetsDir = GROVE_ASSETS;
        options.DataDir = Simulation::SaveFolder(_folder.Path() / name);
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

// The second run goes into the first one's folder: it starts afresh from its own save, not from
// the forest that the first left there, and leaves what is not a save alone.
TEST_F(SimulationSceneTest, TheSameSeedWritesTheSameFiles) {
    const std::filesystem::path first = Simulate(Bot::Greedy, 0.05, std::nullopt, "run");
    const std::string firstFiles[] = {ReadText(first / "timeline.csv"), ReadText(first / "levels.csv"),
                                      ReadText(first / "actions.script")};
    nlohmann::json one = ReadJson(first / "summary.json");
    std::ofstream(Simulation::SaveFolder(first) / "notes.txt") << "mine\n";
    // A picture of the first run must not pass for one of the second.
    std::ofstream(first / "gold.png") << "the first run's plot";
    const std::filesystem::path second = Simulate(Bot::Greedy, 0.05, std::nullopt, "run");
    EXPECT_EQ(firstFiles[0], ReadText(second / "timeline.csv"));
    EXPECT_EQ(firstFiles[1], ReadText(second / "levels.csv"));
    EXPECT_EQ(firstFiles[2], ReadText(second / "actions.script"));
    EXPECT_EQ(ReadText(Simulation::SaveFolder(first) / "notes.txt"), "mine\n");
    EXPECT_FALSE(std::filesystem::exists(first / "gold.png"));
    nlohmann::json two = ReadJson(second / "summary.json");
    one.erase("wallSeconds");
    two.erase("wallSeconds");
    EXPECT_EQ(one, two);
    EXPECT_EQ(one["save"], Simulation::SaveFolder(first).string());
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

// The only tree that the gold buys, level 8's, sits below the list's first view: the bot scrolls
// the list with a finger until its row shows, buys it, and buys no more.
TEST_F(SimulationSceneTest, TheBotScrollsTheStoreToTheRowItWants) {
    std::vector<double> prices = GameSceneTest::DefaultPrices();
    for (std::size_t level = 0; level < 8; ++level) {
        prices[level] = 1e12;
    }
    const double levelEightPrice = prices[8];
    for (const Bot bot : {Bot::Casual, Bot::Greedy}) {
        const std::string name = SimulateOptions::BotName(bot);
        const std::filesystem::path folder = Simulate(
            bot, 0.01, std::nullopt, name,
            GameSceneTest::Record(GameSceneTest::Board({{0, 3}, {1, 5}}), levelEightPrice * 1.5, 0, prices));
        const std::string actions = ReadText(folder / "actions.script");
        EXPECT_GT(Count(actions, " press "), 0) << name;
        EXPECT_EQ(Count(actions, " press "), Count(actions, " release ")) << name;
        const nlohmann::json summary = ReadJson(folder / "summary.json");
        EXPECT_EQ(summary["purchases"], 1) << name;
        EXPECT_THAT(summary["board"].get<std::vector<int>>(), ::testing::Contains(8)) << name;
        EXPECT_EQ(Count(actions, "/BuyButton"), 1) << name;
    }
}

// Ctrl+C (here a SIGINT already waiting as the run starts) ends a run of a thousand hours at once
// as the game's own quit: whole files that say it was stopped, and a quit that its replay ends on.
TEST_F(SimulationSceneTest, ASignalStopsTheRunWithItsFilesWhole) {
    const Platform::QuitSignals handlers;
    ASSERT_EQ(std::raise(SIGINT), 0);
    const std::filesystem::path folder = Simulate(Bot::Greedy, 1000, std::nullopt, "stopped");
    const nlohmann::json summary = ReadJson(folder / "summary.json");
    EXPECT_EQ(summary["interrupted"], "Interrupt");
    EXPECT_LT(summary["playedSeconds"].get<double>(), 1);
    EXPECT_TRUE(summary["replayable"].get<bool>());
    EXPECT_THAT(ReadText(folder / "actions.script"), ::testing::EndsWith(" quit\n"));
    EXPECT_THAT(ReadText(folder / "levels.csv"), ::testing::StartsWith("level,first_reached_s\n"));
    EXPECT_EQ(Platform::QuitSignals::TakeRequest(), 0);
}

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

// An idle hour of 10 minutes of play and 50 away, written out by hand as a tester
// would: the simulation's minute rows, offline gold and end are those that the plain scripted game
// reaches. A row late by a frame, or time away paid twice or not at all, shows here.
TEST_F(SimulationSceneTest, AnHourMatchesTheSameActionsWrittenByHand) {
    const std::filesystem::path folder = Simulate(Bot::Idle, 1, std::pair{2, 10}, "hour");
    const std::filesystem::path script = _folder.Path() / "hand.script";
    std::ofstream(script) << "at 9000 dump " << (_folder.Path() / "minute5.json").string() << "\n"
                          << "at 18000 dump " << (_folder.Path() / "left.json").string() << "\n"
                          << "at 18000 pause\n"
                             "at 18000 clock +3000\n"
                             "at 18001 resume\n"
                             "at 18002 quit\n";
    const nlohmann::json end = Replay(script);
    const nlohmann::json minute5 = ReadJson(_folder.Path() / "minute5.json");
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
    // The header, a row for each of the 10 minutes of play, and one for the frame back, which ends
    // the run and agrees with the summary.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_NEAR(std::stod(rows[11][1]), end["totalGold"].get<double>(), 1e-6);
    EXPECT_NEAR(std::stod(rows[11][8]), ReadJson(folder / "summary.json")["offlineGold"].get<double>(), 1e-3);
    EXPECT_EQ(rows[5][0], "300");
    EXPECT_NEAR(std::stod(rows[5][1]), minute5["totalGold"].get<double>(), 1e-6);
    EXPECT_NEAR(std::stod(rows[10][1]), left["totalGold"].get<double>(), 1e-6);
    const auto trees = [](const nlohmann::json& dump) {
        return std::count_if(dump["board"].begin(), dump["board"].end(),
                             [](const auto& l) { return l >= 0; });
    };
    EXPECT_EQ(std::stol(rows[5][3]), trees(minute5));

    const nlohmann::json summary = ReadJson(folder / "summary.json");
    EXPECT_EQ(summary["frames"], end["frame"]);
    EXPECT_EQ(summary["board"], end["board"]);
    EXPECT_DOUBLE_EQ(summary["finalGold"].get<double>(), end["totalGold"].get<double>());
    EXPECT_DOUBLE_EQ(summary["awaySeconds"].get<double>(), 3000);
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
