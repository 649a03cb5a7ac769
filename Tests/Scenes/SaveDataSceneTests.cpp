#include "Source/SC/S.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Text.h"
#include "Source/Action/Game.h"
#include "Source/Action/GameData.h"
#include "Source/SC/C.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gmock/gmock.h>

#include <string>

using Platform::LogLevel;
using Platform::ToText;
using ::testing::HasSubstr;

class SaveDataSceneTest : public GameSceneTest {
protected:
    // The record text that was saved last.
    std::string SavedText() const { return _store->GetString(C::KeyPD); }
    PlayerData Saved() const {
        Platform::JsonResult<PlayerData> pd = PlayerData::FromJson(SavedText());
        EXPECT_TRUE(pd) << pd.Error();
        return pd ? pd.Value() : PlayerData{};
    }
};

TEST_F(SaveDataSceneTest, RecordIsSavedInItsExactJsonFormAndReadsBackUnchanged) {
    std::string prices;
    for (int i = 0; i < 50; ++i) {
        prices += (i == 0 ? "" : ",") + std::to_string(i) + ".5";
    }
    const std::string record =
        R"({"TreeData":[3,-1,-1,-1,-1,-1,-1,12,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,25],)"
        R"("TotalGold":1234.5,"Time":")" +
        std::to_string(GameScene::StartTicks()) + R"(","PurchasePrices":[)" + prices + "]}";
    SetEarlierRun(record);
    GameScene scene(*_store);
    scene.Start();
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Load: " + record));

    // Saved at once, with no frame and no time in between: the same text comes back.
    scene.Player().SendPause();
    scene.Step(1);
    EXPECT_EQ(SavedText(), record);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, record));
    EXPECT_FALSE(_store->HasUnflushedChanges());
}

TEST_F(SaveDataSceneTest, SaveAndRestartKeepBoardGoldAndPricesExactly) {
    // Amounts that a short decimal form would not bring back.
    SetEarlierRun(Record(Board({{2, 5}, {3, 5}, {19, 17}}), 0.1 + 0.2, 0));
    std::vector<int> board;
    double gold = 0;
    std::vector<double> prices;
    std::int64_t savedTicks = 0;
    {
        GameScene first(*_store);
        first.Start();
        first.Step(200);
        first.TheGame().AddPurchasedTree(4);
        S::PurchaseTree(4);
        Gold::Instance().AddGold(1.0 / 3.0);
        board = first.Board();
        gold = Gold::TotalGold();
        prices = S::PurchasePrices();
        savedTicks = first.Scene().Clock().NowTicks();
        first.Player().SendQuit();
        first.Step(1);
        ASSERT_TRUE(first.Player().HasQuit());
    }
    const PlayerData saved = Saved();
    EXPECT_EQ(saved.TreeData, board);
    EXPECT_EQ(saved.TotalGold, gold);
    EXPECT_EQ(saved.Time, std::to_string(savedTicks));
    EXPECT_EQ(saved.PurchasePrices, prices);
    EXPECT_FALSE(_store->HasUnflushedChanges());

    // A new process at the moment of saving: no time away, everything as it was.
    Gold::ResetForTests();
    S::ResetForTests();
    GameScene second(*_store, savedTicks);
    second.Start();
    EXPECT_EQ(second.Board(), board);
    EXPECT_EQ(Gold::TotalGold(), gold);
    EXPECT_EQ(S::PurchasePrices(), prices);
}

TEST_F(SaveDataSceneTest, PauseAndResumeAnHourLaterCreditsExactlyAnHourOfProduction) {
    SetEarlierRun(Record(Board({{0, 3}}), 500, 0));
    GameScene scene(*_store);
    scene.Start();
    // Frames 0..44: a credit at frame 0 (the saved level-3 tree, 24 a second), the first spawn on
    // frame 0, and a credit at frame 30 with the spawned level-0 tree (0.96 a second) as well.
    scene.Step(45);
    const double rate = Gold::GetAllGoldProdPerSec();
    EXPECT_DOUBLE_EQ(rate, 24.96);
    const double goldAtPause = Gold::TotalGold();
    EXPECT_DOUBLE_EQ(goldAtPause, 500 + 24 + 24.96);
    const std::vector<int> board = scene.Board();

    scene.PauseAndResumeAfter(3600);
    // The frame after the resume (frame 45) credits nothing of its own.
    EXPECT_EQ(Gold::TotalGold(), goldAtPause + 3600 * rate);
    EXPECT_EQ(scene.Board(), board);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Data load"));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Away for: 3600"));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "old gold: " + ToText(goldAtPause)));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "generated gold: " + ToText(3600 * rate)));

    // The once-a-second crediting goes on where it was: frame 60.
    scene.Step(14);
    EXPECT_EQ(Gold::TotalGold(), goldAtPause + 3600 * rate);
    scene.Step(1);
    EXPECT_EQ(Gold::TotalGold(), goldAtPause + 3600 * rate + rate);
}

TEST_F(SaveDataSceneTest, PauseWritesOneFlushedRecordOfTheMomentOfPausing) {
    GameScene scene(*_store);
    scene.Start();
    scene.Step(10);
    scene.Player().SendPause();
    scene.Step(1);
    const PlayerData saved = Saved();
    EXPECT_EQ(saved.TreeData, scene.Board());
    EXPECT_EQ(saved.TotalGold, Gold::TotalGold());
    // Ten frames of 1/30 s after the start; the clock stands still while paused.
    EXPECT_EQ(saved.Time, std::to_string(GameScene::StartTicks() + 3'333'333));
    EXPECT_EQ(saved.Time, std::to_string(scene.Scene().Clock().NowTicks()));
    EXPECT_EQ(saved.PurchasePrices, DefaultPrices());
    EXPECT_FALSE(_store->HasUnflushedChanges());
    EXPECT_EQ(_log.CountText(SavedText()), 1u);
}

struct OfflineCase {
    const char* Name;
    std::vector<int> Board;
    double SecondsAway;
    double ExpectedGold;
    const char* AwayText;
};

class OfflineGoldSceneTest : public SaveDataSceneTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineGoldSceneTest, StartCreditsTheGoldMadeWhileAway) {
    const OfflineCase& c = GetParam();
    SetEarlierRun(Record(c.Board, 500, c.SecondsAway));
    GameScene scene(*_store);
    scene.Start();
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), c.ExpectedGold);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, std::string("Away for: ") + c.AwayText));
    // The welcome-back offer asks the same question and gets the same answer.
    EXPECT_DOUBLE_EQ(scene.Data().GetGeneratedGold(), c.ExpectedGold - 500);
}

// A level-3 tree makes 24 gold a second, a level-16 tree 288000.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfflineGoldSceneTest,
    ::testing::Values(OfflineCase{"AnHour", GameSceneTest::Board({{0, 3}}), 3600, 500 + 24.0 * 3600, "3600"},
                      OfflineCase{"ExactlyAWeek", GameSceneTest::Board({{0, 3}}), 604800, 500 + 24.0 * 604800,
                                  "604800"},
                      OfflineCase{"EightDaysIsCappedAtAWeek", GameSceneTest::Board({{0, 3}}), 691200,
                                  500 + 24.0 * 604800, "691200"},
                      OfflineCase{"ClockPutBackCountsByItsSize", GameSceneTest::Board({{0, 3}}), -100,
                                  500 + 24.0 * 100, "100"},
                      OfflineCase{"EmptyBoardMakesNothing", GameSceneTest::Board({}), 3600, 500, "3600"},
                      OfflineCase{"TwoHighTrees", GameSceneTest::Board({{4, 16}, {20, 16}}), 3600,
                                  500 + 2 * 288000.0 * 3600, "3600"},
                      OfflineCase{"HalfASecond", GameSceneTest::Board({{0, 3}}), 0.5, 500 + 12, "0.5"}),
    [](const ::testing::TestParamInfo<OfflineCase>& info) { return std::string(info.param.Name); });

TEST_F(SaveDataSceneTest, NoRecordMeansNoOfflineGold) {
    GameScene scene(*_store);
    scene.Start();
    EXPECT_EQ(scene.Data().GetPlayerData(), std::nullopt);
    EXPECT_EQ(scene.Data().GetGeneratedGold(), 0.0);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Load: "));
    EXPECT_EQ(Gold::TotalGold(), 0.0);
    EXPECT_EQ(S::PurchasePrices(), DefaultPrices());
}

TEST_F(SaveDataSceneTest, LaunchCounterCountsEachStartInTheSharedStore) {
    for (int expected = 1; expected <= 2; ++expected) {
        GameScene scene(*_store);
        scene.Start();
        EXPECT_EQ(scene.Data().GetNumTimesPlayed(), expected - 1);
        scene.Step(1);
        EXPECT_EQ(scene.Data().GetNumTimesPlayed(), expected);
        EXPECT_EQ(_store->GetInt(C::KeyNumTimesPlayed), expected);
    }
}

TEST_F(SaveDataSceneTest, LaunchCounterStartsAgainFromOneBelowOne) {
    for (const auto& [stored, expected] : {std::pair(0, 1), std::pair(-4, 1), std::pair(7, 8)}) {
        _store->SetInt(C::KeyNumTimesPlayed, stored);
        GameScene scene(*_store);
        scene.Start();
        scene.Step(1);
        EXPECT_EQ(scene.Data().GetNumTimesPlayed(), expected) << "stored " << stored;
    }
}

TEST_F(SaveDataSceneTest, ShortPriceTableIsCompletedFromTheDefaultPrices) {
    SetEarlierRun(Record(Board({{0, 1}}), 0, 0, {1, 2, 3}));
    GameScene scene(*_store);
    scene.Start();
    std::vector<double> expected = DefaultPrices();
    expected[0] = 1;
    expected[1] = 2;
    expected[2] = 3;
    EXPECT_EQ(S::PurchasePrices(), expected);
}

struct MalformedCase {
    const char* Name;
    std::string Text;
};

class MalformedRecordSceneTest : public SaveDataSceneTest,
                                 public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedRecordSceneTest, IsSetAsideAndTheGameStartsAsWithoutOne) {
    const std::string& text = GetParam().Text;
    SetEarlierRun(text);
    GameScene scene(*_store);
    scene.Start();

    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Load: "));
    ASSERT_EQ(_log.Count(LogLevel::Error), 1u);
    for (const Platform::LogEntry& entry : _log.Entries()) {
        if (entry.Level == LogLevel::Error) {
            EXPECT_THAT(entry.Text, HasSubstr("cannot be read"));
        }
    }
    EXPECT_EQ(_store->GetString(GameData::KeyBadPD), text);
    EXPECT_FALSE(_store->Has(C::KeyPD));
    EXPECT_EQ(scene.Board(), Board({}));
    EXPECT_EQ(Gold::TotalGold(), 0.0);
    EXPECT_EQ(S::PurchasePrices(), DefaultPrices());
    EXPECT_EQ(scene.Data().GetGeneratedGold(), 0.0);

    // The game goes on, and its next save leaves the unreadable text where it was put.
    scene.Step(1);
    EXPECT_EQ(scene.TreeCount(), 1);
    scene.Player().SendPause();
    scene.Step(1);
    EXPECT_EQ(Saved().TreeData, scene.Board());
    EXPECT_EQ(_store->GetString(GameData::KeyBadPD), text);
}

namespace {

// A record that is sound apart from one member's text.
std::string RecordWith(const std::string& treeData, const std::string& totalGold, const std::string& time,
                       const std::string& prices) {
    return R"({"TreeData":)" + treeData + R"(,"TotalGold":)" + totalGold + R"(,"Time":)" + time +
           R"(,"PurchasePrices":)" + prices + "}";
}

const std::string Levels25 = "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24]";
const std::string Levels24 = "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23]";
const std::string Levels26 = "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25]";
const std::string GoodTime = "\"638000000000000000\"";

std::string BoardWithEntry(const std::string& entry) {
    return "[" + entry + ",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24]";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecordSceneTest,
    ::testing::Values(
        MalformedCase{"Empty", ""}, MalformedCase{"NotJson", "{\"TreeData\":[1,2"},
        MalformedCase{"NotAnObject", "[1,2,3]"}, MalformedCase{"JsonNull", "null"},
        MalformedCase{"NoTreeData", R"({"TotalGold":1,"Time":"638000000000000000","PurchasePrices":[]})"},
        MalformedCase{"NoTotalGold",
                      R"({"TreeData":)" + Levels25 + R"(,"Time":"638000000000000000","PurchasePrices":[]})"},
        MalformedCase{"NoTime", R"({"TreeData":)" + Levels25 + R"(,"TotalGold":1,"PurchasePrices":[]})"},
        MalformedCase{"NoPrices",
                      R"({"TreeData":)" + Levels25 + R"(,"TotalGold":1,"Time":"638000000000000000"})"},
        MalformedCase{"BoardOf24", RecordWith(Levels24, "1", GoodTime, "[]")},
        MalformedCase{"BoardOf26", RecordWith(Levels26, "1", GoodTime, "[]")},
        MalformedCase{"LevelAboveTheTop", RecordWith(BoardWithEntry("26"), "1", GoodTime, "[]")},
        MalformedCase{"LevelBelowEmpty", RecordWith(BoardWithEntry("-2"), "1", GoodTime, "[]")},
        MalformedCase{"HugeLevel", RecordWith(BoardWithEntry("18446744073709551615"), "1", GoodTime, "[]")},
        MalformedCase{"FractionalLevel", RecordWith(BoardWithEntry("2.5"), "1", GoodTime, "[]")},
        MalformedCase{"LevelAsText", RecordWith(BoardWithEntry("\"2\""), "1", GoodTime, "[]")},
        MalformedCase{"BoardNotAnArray", RecordWith("5", "1", GoodTime, "[]")},
        MalformedCase{"GoldAsText", RecordWith(Levels25, "\"1\"", GoodTime, "[]")},
        MalformedCase{"GoldNull", RecordWith(Levels25, "null", GoodTime, "[]")},
        MalformedCase{"TimeNotDigits", RecordWith(Levels25, "1", "\"yesterday\"", "[]")},
        MalformedCase{"TimeSigned", RecordWith(Levels25, "1", "\"-638000000000000000\"", "[]")},
        MalformedCase{"TimeWithSpace", RecordWith(Levels25, "1", "\" 638000000000000000\"", "[]")},
        MalformedCase{"TimeTrailing", RecordWith(Levels25, "1", "\"638000000000000000x\"", "[]")},
        MalformedCase{"TimeEmpty", RecordWith(Levels25, "1", "\"\"", "[]")},
        MalformedCase{"TimeBeyondInt64", RecordWith(Levels25, "1", "\"99999999999999999999\"", "[]")},
        MalformedCase{"TimeBeyondYear9999", RecordWith(Levels25, "1", "\"3155378976000000000\"", "[]")},
        MalformedCase{"TimeAsNumber", RecordWith(Levels25, "1", "638000000000000000", "[]")},
        MalformedCase{"PricesNotAnArray", RecordWith(Levels25, "1", GoodTime, "{}")},
        MalformedCase{"PriceAsText", RecordWith(Levels25, "1", GoodTime, "[100,\"1000\"]")}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.Name); });
