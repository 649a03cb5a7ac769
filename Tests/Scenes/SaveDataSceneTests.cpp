/*
 * Plays the game scene against a preference store and checks how the player's record is written,
 * read back, repaired or set aside, and how much gold is paid for time away. A test usually puts
 * down an earlier run's record, starts a scene, which loads it, steps some frames, and pauses or
 * quits, which saves; it then compares the store, the log and the live game. Gold and S hold their
 * state in statics that outlive a scene, so a test that imitates a new process must reset both
 * before it starts the second scene. Starting and stepping are kept apart because the first frame
 * already credits gold and spawns a tree.
 */
#include "Source/SC/S.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Text.h"
#include "Source/Action/Game.h"
#include "Source/Action/GameData.h"
#include "Source/SC/C.h"
#include "Source/Single/AdsManager.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Support/SteppedWallClock.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using Platform::LogLevel;
using Platform::ToText;
using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class SaveDataSceneTest : public GameSceneTest {
protected:
    // Keeps the order of the log, so a test can match the whole sequence. Loading a readable
    // record also writes lines at Error level, such as "Away for: 20"; tests of such records
    // therefore look for the absence of "cannot be read", not for an empty list.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const Platform::LogEntry& entry : _log.Entries()) {
            if (entry.Level == LogLevel::Error) {
                lines.push_back(entry.Text);
            }
        }
        return lines;
    }
    // Counts over everything logged so far, so an unchanged count after a later step shows that no
    // second warning came.
    int ClockBehindWarnings() const {
        return static_cast<int>(std::ranges::count_if(_log.Entries(), [](const Platform::LogEntry& entry) {
            return entry.Text.starts_with("The clock is behind");
        }));
    }
    // The record text that was saved last.
    std::string SavedText() const { return _store->GetString(C::KeyPD); }
    // Parses the store's present text on each call. If that fails, the test is marked as failed
    // and a default record is returned, so the caller's comparisons go on without touching a
    // missing value.
    PlayerData Saved() const {
        Platform::JsonResult<PlayerData> pd = PlayerData::FromJson(SavedText());
        EXPECT_TRUE(pd) << pd.Error();
        return pd ? pd.Value() : PlayerData{};
    }
};

TEST_F(SaveDataSceneTest, RecordIsSavedInItsExactJsonFormAndReadsBackUnchanged) {
    std::string prices;
    // Builds 0.5, 1.5 and so on up to 49.5. A full table of 50 leaves no price to be filled in
    // from the defaults, and halves are exact in binary, so they print as the same text again.
    for (int i = 0; i < 50; ++i) {
        prices += (i == 0 ? "" : ",") + std::to_string(i) + ".5";
    }
    // The comparison is by text, so member order, spacing and number form all count: Time is a
    // quoted text, the other members are numbers. Dating the record at the scene's start time
    // makes the time away zero, which leaves the gold at 1234.5.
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
    // A paused app may be ended without another call, so the pause itself has to flush the record.
    EXPECT_FALSE(_store->HasUnflushedChanges());
}

// The sum 0.1 + 0.2 is 0.30000000000000004 and one third has no finite binary form; if a save
// rounded either to a few digits, the exact comparisons below would fail.
TEST_F(SaveDataSceneTest, SaveAndRestartKeepBoardGoldAndPricesExactly) {
    // Amounts that a short decimal form would not bring back.
    SetEarlierRun(Record(Board({{2, 5}, {3, 5}, {19, 17}}), 0.1 + 0.2, 0));
    std::vector<int> board;
    double gold = 0;
    std::vector<double> prices;
    std::int64_t savedTicks = 0;
    {
        // The inner scope destroys the first scene before the second one opens the same store.
        GameScene first(*_store);
        first.Start();
        first.Step(200);
        first.TheGame().AddPurchasedTree(4);
        S::PurchaseTree(4);
        Gold::Instance().AddGold(1.0 / 3.0);
        // Taken before the quit is sent, so the step that handles the quit must save exactly this
        // state, with no further credit, spawn or clock tick.
        board = first.Board();
        gold = Gold::TotalGold();
        prices = S::PurchasePrices();
        savedTicks = first.Scene().Clock().NowTicks();
        first.Player().SendQuit();
        first.Step(1);
        // The quit is what saves here; without it the comparisons below would read an older
        // record.
        ASSERT_TRUE(first.Player().HasQuit());
    }
    const PlayerData saved = Saved();
    EXPECT_EQ(saved.TreeData, board);
    // Compared with EXPECT_EQ, not within a tolerance: the saved double has to come back bit for
    // bit.
    EXPECT_EQ(saved.TotalGold, gold);
    EXPECT_EQ(saved.Time, std::to_string(savedTicks));
    EXPECT_EQ(saved.PurchasePrices, prices);
    EXPECT_FALSE(_store->HasUnflushedChanges());

    // A new process at the moment of saving: no time away, everything as it was.
    Gold::ResetForTests();
    // With the statics left as they were, the second scene would show the right gold and prices
    // even if it loaded nothing.
    S::ResetForTests();
    // Starting the clock at the saved tick makes the time away zero, so no offline gold hides a
    // rounding difference.
    GameScene second(*_store, savedTicks);
    second.Start();
    EXPECT_EQ(second.Board(), board);
    EXPECT_EQ(Gold::TotalGold(), gold);
    EXPECT_EQ(S::PurchasePrices(), prices);
}

// On the wall clock, as a window or a phone keeps time: the pause stops the game, not the clock.
TEST_F(SaveDataSceneTest, PauseAndResumeTwentySecondsLaterCreditsExactlyTwentySecondsOfProduction) {
    SetEarlierRun(Record(Board({{0, 3}}), 500, 0));
    // The test moves this clock by hand, so twenty seconds away cost no real waiting.
    GroveTests::SteppedWallClock wall;
    GameScene scene(*_store, wall);
    scene.Start();
    // Frames 0..44: a credit at frame 0 (the saved level-3 tree, 24 a second), the first spawn on
    // frame 0, and a credit at frame 30 with the spawned level-0 tree (0.96 a second) as well.
    scene.Step(45);
    // The rate is 24 + 0.96 = 24.96 a second, and the total by now is 500 + 24 + 24.96 = 548.96.
    const double rate = Gold::GetAllGoldProdPerSec();
    EXPECT_DOUBLE_EQ(rate, 24.96);
    const double goldAtPause = Gold::TotalGold();
    EXPECT_DOUBLE_EQ(goldAtPause, 500 + 24 + 24.96);
    const std::vector<int> board = scene.Board();

    // Pays 20 x 24.96 = 499.2, which brings the total to 1048.16. The resume takes up frame 45,
    // which lies between the credits of frames 30 and 60, so an ordinary credit cannot blur the
    // sum.
    scene.PauseAndResumeAfter(20);
    // The frame after the resume (frame 45) credits nothing of its own.
    EXPECT_EQ(Gold::TotalGold(), goldAtPause + 20 * rate);
    EXPECT_EQ(scene.Board(), board);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Data load"));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Away for: 20"));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "old gold: " + ToText(goldAtPause)));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "generated gold: " + ToText(20 * rate)));

    // The once-a-second crediting goes on where it was: frame 60.
    scene.Step(14);
    // These 14 steps are frames 46 to 59, still short of the next credit; the single step after
    // them is frame 60 and pays one second's rate.
    EXPECT_EQ(Gold::TotalGold(), goldAtPause + 20 * rate);
    scene.Step(1);
    EXPECT_EQ(Gold::TotalGold(), goldAtPause + 20 * rate + rate);
}

// Every pause saves the moment of pausing, so each resume pays only its own time away: not the time
// before an earlier pause, nor the play since the last save of the minute.
TEST_F(SaveDataSceneTest, EachResumePaysOnlyTheTimeSinceItsOwnPause) {
    // Credits fall on multiples of 30. The three resumes take frames 45 (after 0 to 44), 76 (after
    // 46 to 75) and 2777 (after 77 to 2776), none of which is one.
    SetEarlierRun(Record(Board({{0, 3}}), 500, 0));
    GroveTests::SteppedWallClock wall;
    GameScene scene(*_store, wall);
    scene.Start();
    // Frame counts between the once-a-second credits, so a resume's frame credits nothing.
    struct Away {
        int FramesBefore;
        double Seconds;
        // Whether the save of the minute came between the last pause and this one.
        bool Autosaved;
    };
    // 30 s, then back at once, then past the save of the minute after that pause and away 45 s.
    const Away aways[] = {{45, 30, false}, {30, 0, false}, {90 * 30, 45, true}};
    // Gold and rate are read afresh in each round, since trees spawned in the meantime raise the
    // rate.
    for (const Away& away : aways) {
        const std::string savedAtLastPause = SavedText();
        scene.Step(away.FramesBefore);
        // Guards the premise of the round: the first two pauses must come before a save of the
        // minute and the third after one. Otherwise the round would pass without testing its case.
        ASSERT_EQ(SavedText() != savedAtLastPause, away.Autosaved);
        const double gold = Gold::TotalGold();
        const double rate = Gold::GetAllGoldProdPerSec();
        scene.PauseAndResumeAfter(away.Seconds);
        EXPECT_EQ(Gold::TotalGold(), gold + away.Seconds * rate) << "away " << away.Seconds << " s";
        EXPECT_TRUE(_log.Contains(LogLevel::Error, "Away for: " + ToText(static_cast<float>(away.Seconds))));
    }

    // A second "back in the foreground" (the event and the platform's callback both) is no news.
    const double gold = Gold::TotalGold();
    // If either call were taken as a new return, it would pay 100 seconds of production. No pause
    // came before them, so the total must stay as it is.
    wall.Advance(std::chrono::seconds(100));
    scene.Player().Host().ResumeNow();
    scene.Player().SendResume();
    scene.Step(1);
    EXPECT_EQ(Gold::TotalGold(), gold);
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
    // Ten frames are a third of a second, or 3,333,333 whole ticks at 10,000,000 ticks a second.
    EXPECT_EQ(saved.Time, std::to_string(scene.Scene().Clock().NowTicks()));
    EXPECT_EQ(saved.PurchasePrices, DefaultPrices());
    EXPECT_FALSE(_store->HasUnflushedChanges());
    // The saved text is also logged on each save, so finding it once shows that the pause saved
    // once.
    EXPECT_EQ(_log.CountText(SavedText()), 1u);
}

// The saved time is held at PlayerData::MaxTicks when the clock has gone past it. Written as it
// stands, it would be a tick count that the next load does not accept.
TEST_F(SaveDataSceneTest, AClockBeyondTheYear9999SavesARecordTheNextStartReads) {
    const std::int64_t lastSecond = Platform::Clock::ParseLocalDateTime("9999-12-31T23:59:59").value();
    // Slot 24 is the last of the board and 25 the top level, so the record also sits at both of
    // those limits.
    const std::vector<int> board = Board({{0, 3}, {24, 25}});
    SetEarlierRun(Record(board, 500, 0));
    {
        GameScene scene(*_store, lastSecond);
        scene.Start();
        // Sixty frames are two seconds, which carries the clock from the last second of the year
        // 9999 into the next year; the assertion after it makes sure of that.
        scene.Step(60);
        ASSERT_GT(scene.Scene().Clock().NowTicks(), PlayerData::MaxTicks);
        scene.Player().SendQuit();
        scene.Step(1);
    }
    EXPECT_EQ(Saved().Time, std::to_string(PlayerData::MaxTicks));
    // Read before the next scene starts, because that scene may write to the same store.
    const std::vector<int> savedBoard = Saved().TreeData;
    const double savedGold = Saved().TotalGold;

    Gold::ResetForTests();
    S::ResetForTests();
    _log.Clear();
    // A minute after the first scene's start, so this scene begins beyond the limit as well.
    GameScene next(*_store, lastSecond + 60 * Platform::Clock::TicksPerSecond);
    next.Start();
    EXPECT_THAT(ErrorLines(), Each(Not(HasSubstr("cannot be read"))));
    EXPECT_FALSE(_store->Has(GameData::KeyBadPD));
    EXPECT_EQ(next.Board(), savedBoard);
    // Only a lower bound: the record's time was held back to the limit, and the test leaves open
    // how much time away is paid for it.
    EXPECT_GE(Gold::TotalGold(), savedGold);
}

TEST_F(SaveDataSceneTest, AMinuteOfPlayAfterThePauseSavesAgain) {
    GameScene scene(*_store);
    scene.Start();
    // 40 s of play, then a pause saves: the next save comes a minute of play later, not 20 s.
    scene.Step(40 * 30);
    // This save restarts the minute. If the 40 seconds already played still counted, the next save
    // would come 20 seconds, or 600 frames, after the resume.
    scene.PauseAndResumeAfter(0);
    const std::string savedAtPause = SavedText();
    const std::int64_t pauseTicks = PlayerData::ParseTicks(Saved().Time).value();
    // 59 seconds of play, just short of the minute, must leave the pause's record in place.
    scene.Step(59 * 30);
    EXPECT_EQ(SavedText(), savedAtPause);
    // Another 1.5 seconds bring the play to about 60.5, past the one save that is due. Its time
    // may be off from the full minute by one frame, 1/30 s.
    scene.Step(45);
    const std::int64_t autosaveTicks = PlayerData::ParseTicks(Saved().Time).value();
    EXPECT_NEAR(static_cast<double>(autosaveTicks - pauseTicks) / Platform::Clock::TicksPerSecond, 60.0,
                1.0 / 30);
    EXPECT_FALSE(_store->HasUnflushedChanges());
}

// One absence and what it pays. The pay is rate x seconds, with at most a week counted: eight days
// are 691200 seconds but pay only for 604800, so a single level-3 tree brings 500 + 24 x 604800 =
// 14,515,700.
struct OfflineCase {
    const char* Name;
    std::vector<int> Board;
    // Negative when the record is dated ahead of the clock; fractions count too, so half a second
    // at 24 a second pays 12.
    double SecondsAway;
    double ExpectedGold;
    // The time as logged, before the cap of a week but after negative time is raised to 0:
    // "691200" for eight days, "0" for -100 seconds.
    const char* AwayText;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name when a
// test fails; without it the parameter would be printed as raw bytes.
void PrintTo(const OfflineCase& c, std::ostream* out) {
    *out << c.Name;
}

class OfflineGoldSceneTest : public SaveDataSceneTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineGoldSceneTest, StartCreditsTheGoldMadeWhileAway) {
    const OfflineCase& c = GetParam();
    SetEarlierRun(Record(c.Board, 500, c.SecondsAway));
    GameScene scene(*_store);
    scene.Start();
    // Checked straight after Start, with no step, so the credit of frame 0 is not part of the
    // total.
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
                      OfflineCase{"ClockPutBackCountsNoTime", GameSceneTest::Board({{0, 3}}), -100, 500, "0"},
                      OfflineCase{"EmptyBoardMakesNothing", GameSceneTest::Board({}), 3600, 500, "3600"},
                      OfflineCase{"TwoHighTrees", GameSceneTest::Board({{4, 16}, {20, 16}}), 3600,
                                  500 + 2 * 288000.0 * 3600, "3600"},
                      OfflineCase{"HalfASecond", GameSceneTest::Board({{0, 3}}), 0.5, 500 + 12, "0.5"}),
    [](const ::testing::TestParamInfo<OfflineCase>& info) { return std::string(info.param.Name); });

// A record dated ahead of the clock (the clock was put back, or the record came from another
// device) has been away for no time: its size would pay whatever the clock was moved by.
TEST_F(SaveDataSceneTest, ARecordDatedADayAheadPaysNothingSaysSoOnceAndTheNextSaveTakesTheClocksTime) {
    // A negative time away dates the record 86400 seconds after the scene's start time, which
    // gives the two dates in the warning below.
    SetEarlierRun(Record(Board({{0, 3}}), 500, -86'400));
    // A later launch, so that the welcome-back offer asks for the gold too.
    _store->SetInt(C::KeyNumTimesPlayed, 3);
    GameScene scene(*_store);
    scene.Start();
    scene.Step(1);

    // The 24 is the ordinary credit of frame 0. Paying for the size of the difference would have
    // added 86400 x 24 = 2,073,600.
    EXPECT_EQ(Gold::TotalGold(), 500 + 24);
    EXPECT_EQ(scene.Data().GetGeneratedGold(), 0.0);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Away for: 0"));
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "The clock is behind the time the game was saved (saved "
                                                 "2026-06-02T12:00:00, now 2026-06-01T12:00:00), so no time "
                                                 "away is paid"));
    // The gold is asked for at the start and again through GetGeneratedGold, yet the warning comes
    // once for the record.
    EXPECT_EQ(ClockBehindWarnings(), 1);

    // Saved as usual, with the clock's time: from then on time away counts again.
    // (the board has its first sapling by now)
    const double rate = Gold::GetAllGoldProdPerSec();
    // The pause replaces the date ahead with the present time, one frame (333,333 ticks) after the
    // start. The 30 seconds that follow are therefore paid in full: 30 x 24.96 = 748.8 on top of
    // 524.
    scene.PauseAndResumeAfter(30);
    EXPECT_EQ(Saved().Time, std::to_string(GameScene::StartTicks() + 333'333));
    EXPECT_EQ(Gold::TotalGold(), 500 + 24 + 30 * rate);
    EXPECT_EQ(ClockBehindWarnings(), 1);
}

TEST_F(SaveDataSceneTest, AClockPutBackAnHourDuringAPausePaysNothingAndSaysSo) {
    SetEarlierRun(Record(Board({{0, 3}}), 500, 0));
    GameScene scene(*_store);
    scene.Start();
    scene.Step(45);
    const double gold = Gold::TotalGold();

    // The pause saves at 12:00:01.5 and the resume finds 11:00:01.5; the warning shows whole
    // seconds, so both lose their half. The resume falls on frame 45, which has no credit, so the
    // gold must not move at all.
    scene.PauseAndResumeAfter(-3600);

    EXPECT_EQ(Gold::TotalGold(), gold);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "The clock is behind the time the game was saved (saved "
                                                 "2026-06-01T12:00:01, now 2026-06-01T11:00:01), so no time "
                                                 "away is paid"));
    EXPECT_EQ(ClockBehindWarnings(), 1);
}

TEST_F(SaveDataSceneTest, NoRecordMeansNoOfflineGold) {
    GameScene scene(*_store);
    scene.Start();
    // A missing record is reported as nullopt, not as a default record, so callers can tell a
    // first start from an empty game.
    EXPECT_EQ(scene.Data().GetPlayerData(), std::nullopt);
    EXPECT_EQ(scene.Data().GetGeneratedGold(), 0.0);
    // The load line is written even when there is no text to show after it.
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Load: "));
    EXPECT_EQ(Gold::TotalGold(), 0.0);
    EXPECT_EQ(S::PurchasePrices(), DefaultPrices());
}

TEST_F(SaveDataSceneTest, LaunchCounterCountsEachStartInTheSharedStore) {
    for (int expected = 1; expected <= 2; ++expected) {
        GameScene scene(*_store);
        scene.Start();
        // Start only reads the counter and the first frame raises it, so code that runs during
        // Start still sees the number of earlier launches. The second round finds the 1 that the
        // first one stored.
        EXPECT_EQ(scene.Data().GetNumTimesPlayed(), expected - 1);
        scene.Step(1);
        EXPECT_EQ(scene.Data().GetNumTimesPlayed(), expected);
        EXPECT_EQ(_store->GetInt(C::KeyNumTimesPlayed), expected);
    }
}

// The count restarts at 1 from anything below 1 (0 and -4 both give 1), goes up by one in between
// (7 gives 8) and stays at the largest int, where adding one would overflow.
TEST_F(SaveDataSceneTest, LaunchCounterStartsAgainFromOneBelowOneAndStopsAtTheLargestInt) {
    constexpr int Largest = std::numeric_limits<int>::max();
    for (const auto& [stored, expected] : {std::pair(0, 1), std::pair(-4, 1), std::pair(7, 8),
                                           std::pair(Largest - 1, Largest), std::pair(Largest, Largest)}) {
        // Each round overwrites what the scene before it stored, so the cases do not depend on
        // their order.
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
    // Prices are matched by position: the three saved ones take levels 0 to 2, and every level
    // after that keeps its default.
    expected[0] = 1;
    expected[1] = 2;
    expected[2] = 3;
    EXPECT_EQ(S::PurchasePrices(), expected);
}

namespace {

// A record that is sound apart from one member's text.
std::string RecordWith(const std::string& treeData, const std::string& totalGold, const std::string& time,
                       const std::string& prices) {
    // The arguments are pasted in as raw JSON with nothing quoted or checked, which is how a case
    // can put a text, null or an object where a number belongs. A text value has to bring its own
    // quotes.
    return R"({"TreeData":)" + treeData + R"(,"TotalGold":)" + totalGold + R"(,"Time":)" + time +
           R"(,"PurchasePrices":)" + prices + "}";
}

// A sound board without an empty slot: 25 entries, each equal to its slot number. The next two
// differ from it only in length, one short and one over.
const std::string Levels25 = "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24]";
const std::string Levels24 = "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23]";
const std::string Levels26 = "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25]";
// The quotes belong to the value, because RecordWith adds none.
const std::string GoodTime = "\"638000000000000000\"";

// Puts the entry into slot 0 and 1 to 24 after it, 25 slots in all. An entry with a comma adds a
// slot: "26,25" gives a board of 26.
std::string BoardWithEntry(const std::string& entry) {
    return "[" + entry + ",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24]";
}

} // namespace

// Covers records that are refused as a whole. A bad slot, time, price or negative total inside an
// otherwise readable record is mended instead, and has fixtures of its own further down.
struct MalformedCase {
    const char* Name;
    std::string Text;
    // What the error line must say is wrong.
    std::string Reason;
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.Name;
}

class MalformedRecordSceneTest : public SaveDataSceneTest,
                                 public ::testing::WithParamInterface<MalformedCase> {};

// Follows an unreadable record through one launch: its text moves to another key, the game starts
// empty, and the next save fills the usual key again.
TEST_P(MalformedRecordSceneTest, IsSetAsideAndTheGameStartsAsWithoutOne) {
    const MalformedCase& c = GetParam();
    SetEarlierRun(c.Text);
    GameScene scene(*_store);
    scene.Start();

    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Load: "));
    // ElementsAre asks for exactly one error line, so it also shows that no "Away for" line was
    // written: nothing is worked out from a refused record. Reason is matched as the beginning of
    // the explanation, which lets a case stop before the JSON parser's own wording.
    EXPECT_THAT(ErrorLines(), ElementsAre(AllOf(HasSubstr("cannot be read (" + c.Reason),
                                                HasSubstr("kept under PlayerData_01.bad "))));
    EXPECT_EQ(_store->GetString(GameData::KeyBadPD), c.Text);
    // The usual key is removed, not left with the bad text; otherwise each later read would meet
    // the same text again and set it aside once more.
    EXPECT_FALSE(_store->Has(C::KeyPD));
    EXPECT_EQ(scene.Board(), Board({}));
    EXPECT_EQ(Gold::TotalGold(), 0.0);
    EXPECT_EQ(S::PurchasePrices(), DefaultPrices());
    EXPECT_EQ(scene.Data().GetGeneratedGold(), 0.0);

    // The game goes on, and its next save leaves the unreadable text where it was put.
    scene.Step(1);
    // Frame 0 spawns the first tree on the empty board, as in a new game.
    EXPECT_EQ(scene.TreeCount(), 1);
    scene.Player().SendPause();
    scene.Step(1);
    EXPECT_EQ(Saved().TreeData, scene.Board());
    EXPECT_EQ(_store->GetString(GameData::KeyBadPD), c.Text);
}

// The parser's column is the place where it gave up: the cut-off text has 16 characters, so its
// error is at column 17. Length is judged before the slots, which is why a board of 26 that also
// holds a 26 is reported for its size. A number too large for a double spoils the whole text,
// since the parser itself rejects it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecordSceneTest,
    ::testing::Values(
        MalformedCase{"Empty", "", "not valid JSON: parse error at line 1, column 1: "},
        MalformedCase{"NotJson", "{\"TreeData\":[1,2", "not valid JSON: parse error at line 1, column 17: "},
        MalformedCase{"NotAnObject", "[1,2,3]", "expected an object, got an array of 3 elements"},
        MalformedCase{"JsonNull", "null", "expected an object, got null"},
        MalformedCase{"NoTreeData", R"({"TotalGold":1,"Time":"638000000000000000","PurchasePrices":[]})",
                      "missing member TreeData"},
        MalformedCase{"NoTotalGold",
                      R"({"TreeData":)" + Levels25 + R"(,"Time":"638000000000000000","PurchasePrices":[]})",
                      "missing member TotalGold"},
        MalformedCase{"NoPrices",
                      R"({"TreeData":)" + Levels25 + R"(,"TotalGold":1,"Time":"638000000000000000"})",
                      "missing member PurchasePrices"},
        MalformedCase{"BoardOf24", RecordWith(Levels24, "1", GoodTime, "[]"),
                      "member TreeData: 24 entries instead of 25"},
        MalformedCase{"BoardOf26", RecordWith(Levels26, "1", GoodTime, "[]"),
                      "member TreeData: 26 entries instead of 25"},
        // Emptying a bad slot does not make a board of the wrong size one of 25 slots.
        MalformedCase{"BoardOf26WithALevelAboveTheTop",
                      RecordWith(BoardWithEntry("26,25"), "1", GoodTime, "[]"),
                      "member TreeData: 26 entries instead of 25"},
        MalformedCase{"BoardOf24WithALevelAsText",
                      RecordWith("[\"2\",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23]", "1",
                                 GoodTime, "[]"),
                      "member TreeData: 24 entries instead of 25"},
        MalformedCase{"BoardNotAnArray", RecordWith("5", "1", GoodTime, "[]"),
                      "member TreeData: expected an array, got number 5"},
        MalformedCase{"GoldAsText", RecordWith(Levels25, "\"1\"", GoodTime, "[]"),
                      "member TotalGold: expected a number, got string \"1\""},
        MalformedCase{"GoldNull", RecordWith(Levels25, "null", GoodTime, "[]"),
                      "member TotalGold: expected a number, got null"},
        MalformedCase{"PricesNotAnArray", RecordWith(Levels25, "1", GoodTime, "{}"),
                      "member PurchasePrices: expected an array, got an object of 0 members"},
        MalformedCase{"PriceAsText", RecordWith(Levels25, "1", GoodTime, "[100,\"1000\"]"),
                      "member PurchasePrices: element 1: expected a number, got string \"1000\""},
        // JSON has no infinity, and the reader takes a number beyond the largest double for none.
        MalformedCase{"GoldBeyondTheLargestDouble", RecordWith(Levels25, "1e999", GoodTime, "[]"),
                      "not valid JSON: number overflow parsing '1e999'"},
        MalformedCase{"PriceBelowTheLowestDouble", RecordWith(Levels25, "1", GoodTime, "[100,-1e999]"),
                      "not valid JSON: number overflow parsing '-1e999'"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.Name); });

TEST_F(SaveDataSceneTest, EveryUnreadableRecordIsKeptUnderAKeyOfItsOwn) {
    const std::vector<std::string> records{"{\"first", "[\"second\"]", "third"};
    for (const std::string& text : records) {
        // Overwrites the usual key each round, so every scene meets a new unreadable text while
        // the earlier ones stay under their own keys.
        SetEarlierRun(text);
        GameScene scene(*_store);
        scene.Start();
        scene.Step(1);
    }
    // The first free key is taken. The first has no number and the count goes on from 2, so there
    // is no ".bad.1".
    EXPECT_EQ(_store->GetString("PlayerData_01.bad"), records[0]);
    EXPECT_EQ(_store->GetString("PlayerData_01.bad.2"), records[1]);
    EXPECT_EQ(_store->GetString("PlayerData_01.bad.3"), records[2]);
    EXPECT_THAT(ErrorLines(), ElementsAre(HasSubstr("kept under PlayerData_01.bad "),
                                          HasSubstr("kept under PlayerData_01.bad.2 "),
                                          HasSubstr("kept under PlayerData_01.bad.3 ")));
}

// The preference store holds typed values, so the record's key may contain an integer. It is
// refused like bad text, but the copy must keep its type: 42, not "42".
TEST_F(SaveDataSceneTest, ARecordStoredAsAnIntegerIsKeptAsThatInteger) {
    // Occupies the first key, so the integer has to go to the second and this text must survive.
    _store->SetString(GameData::KeyBadPD, "kept earlier");
    _store->SetInt(C::KeyPD, 42);
    _store->SetString(C::TutorialShown, "true");
    GameScene scene(*_store);
    scene.Start();

    EXPECT_THAT(ErrorLines(), ElementsAre(AllOf(HasSubstr("cannot be read (an integer (42), not a text)"),
                                                HasSubstr("kept under PlayerData_01.bad.2 "))));
    EXPECT_THAT(_store->Entries(), ::testing::Contains(Platform::PreferenceEntry{"PlayerData_01.bad.2", 42}));
    EXPECT_EQ(_store->GetString(GameData::KeyBadPD), "kept earlier");
    EXPECT_FALSE(_store->Has(C::KeyPD));
    EXPECT_EQ(scene.Board(), Board({}));
}

// One board with bad slots. Only those slots are lost; the other levels, the gold and the prices
// load as saved.
struct BadSlotsCase {
    const char* Name;
    // Raw JSON for the whole array, so an entry can be a fraction, a text or an array.
    std::string TreeData;
    std::vector<int> Board;
    // The warning for each emptied slot, in slot order.
    std::vector<std::string> Emptied;
};

void PrintTo(const BadSlotsCase& c, std::ostream* out) {
    *out << c.Name;
}

class BadBoardSlotsSceneTest : public SaveDataSceneTest,
                               public ::testing::WithParamInterface<BadSlotsCase> {};

// Checks the mended game first and the stored state after it: the original text is kept aside, the
// mended record is written back at once, and a later resume finds nothing left to mend.
TEST_P(BadBoardSlotsSceneTest, AreEmptiedAndTheRestOfTheRecordIsKept) {
    const BadSlotsCase& c = GetParam();
    const std::string text =
        RecordWith(c.TreeData, "1234.5", "\"" + std::to_string(GameScene::StartTicks()) + "\"", "[7.5,8.5]");
    SetEarlierRun(text);
    GameScene scene(*_store);
    scene.Start();

    EXPECT_EQ(scene.Board(), c.Board);
    EXPECT_EQ(Gold::TotalGold(), 1234.5);
    std::vector<double> prices = DefaultPrices();
    prices[0] = 7.5;
    prices[1] = 8.5;
    EXPECT_EQ(S::PurchasePrices(), prices);
    // A readable record with no time away logs three expected lines at Error level. Subtracting
    // them has to leave zero, which shows that emptying slots is reported as a warning only.
    EXPECT_EQ(_log.Count(LogLevel::Error) - _log.CountText("old gold: 1234.5") -
                  _log.CountText("generated gold: 0") - _log.CountText("Away for: 0"),
              0u);
    for (const std::string& slot : c.Emptied) {
        EXPECT_TRUE(_log.Contains(LogLevel::Warning, "The saved board's " + slot + "; the slot is emptied"))
            << slot;
    }
    // One notice for the record, however many slots were emptied.
    EXPECT_EQ(
        _log.CountText("The saved player data is kept as it was under PlayerData_01.bad; the game goes on "
                       "with the rest of the board, the gold and the prices"),
        1u);
    EXPECT_EQ(_store->GetString(GameData::KeyBadPD), text);

    // The record is now the sound one: the welcome-back question and the next resume read it as is.
    ASSERT_EQ(Saved().TreeData, c.Board);
    // The record is dated at the start time, so even these high levels have made nothing while
    // away.
    EXPECT_DOUBLE_EQ(scene.Data().GetGeneratedGold(), 0.0);
    scene.PauseAndResumeAfter(0);
    // A second copy under the next key would mean that the resume had read the unmended board
    // again.
    EXPECT_FALSE(_store->Has(GameData::BadRecordKey(2)));
    // Every case needs at least one entry in Emptied, because front on an empty vector is
    // undefined.
    EXPECT_EQ(_log.CountText("The saved board's " + c.Emptied.front() + "; the slot is emptied"), 1u);
}

namespace {

// The same levels as Levels25, with -1, the mark of an empty slot, at the given indices. These
// must lie in 0 to 24; they are not checked.
std::vector<int> LevelsWithEmpty(std::initializer_list<int> emptySlots) {
    std::vector<int> levels{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                            13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    for (const int slot : emptySlots) {
        levels[static_cast<std::size_t>(slot)] = -1;
    }
    return levels;
}

} // namespace

// 26 and -2 lie just outside the range. 18446744073709551615 is 2^64 - 1 and would turn into -1,
// an ordinary empty slot, if it were squeezed into a signed integer, so the warning has to show it
// in full. 2.5 is refused, not cut down to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBoardSlotsSceneTest,
    ::testing::Values(
        BadSlotsCase{"LevelAboveTheTop",
                     BoardWithEntry("26"),
                     LevelsWithEmpty({0}),
                     {"slot 0: 26 is not a level of -1..25"}},
        BadSlotsCase{"LevelBelowEmpty",
                     BoardWithEntry("-2"),
                     LevelsWithEmpty({0}),
                     {"slot 0: -2 is not a level of -1..25"}},
        BadSlotsCase{"HugeLevel",
                     BoardWithEntry("18446744073709551615"),
                     LevelsWithEmpty({0}),
                     {"slot 0: 18446744073709551615 is not a level of -1..25"}},
        BadSlotsCase{"FractionalLevel",
                     BoardWithEntry("2.5"),
                     LevelsWithEmpty({0}),
                     {"slot 0: 2.5 is not a level of -1..25"}},
        BadSlotsCase{"LevelAsText",
                     BoardWithEntry("\"2\""),
                     LevelsWithEmpty({0}),
                     {"slot 0: \"2\" is not a level of -1..25"}},
        BadSlotsCase{"LevelAsArray",
                     BoardWithEntry("[3]"),
                     LevelsWithEmpty({0}),
                     {"slot 0: [3] is not a level of -1..25"}},
        BadSlotsCase{"TwoLevelsOutOfRange",
                     "[0,1,99,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,-9]",
                     LevelsWithEmpty({2, 24}),
                     {"slot 2: 99 is not a level of -1..25", "slot 24: -9 is not a level of -1..25"}},
        BadSlotsCase{"TextBesideALevelOutOfRange",
                     "[0,1,99,3,4,\"x\",6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24]",
                     LevelsWithEmpty({2, 5}),
                     {"slot 2: 99 is not a level of -1..25", "slot 5: \"x\" is not a level of -1..25"}}),
    [](const ::testing::TestParamInfo<BadSlotsCase>& info) { return std::string(info.param.Name); });

TEST_F(SaveDataSceneTest, ABoardWithABadSlotKeepsItsOriginalBesideEarlierKeptRecords) {
    _store->SetString(GameData::KeyBadPD, "kept earlier");
    const std::string text = RecordWith(BoardWithEntry("30"), "1", GoodTime, "[]");
    SetEarlierRun(text);
    GameScene scene(*_store);
    scene.Start();
    EXPECT_EQ(_store->GetString(GameData::KeyBadPD), "kept earlier");
    // The key without a number is taken, so the original goes to the second one and the earlier
    // text stays untouched.
    EXPECT_EQ(_store->GetString(GameData::BadRecordKey(2)), text);
    EXPECT_EQ(scene.Board(), LevelsWithEmpty({0}));
}

// A Time that cannot be used. Unlike the other members, its absence does not make the record
// unreadable, since the present moment can take its place.
struct BadTimeCase {
    const char* Name;
    // The Time member as written, with its comma; empty: none.
    std::string Time;
    // The one warning that names it.
    std::string Warning;
};

void PrintTo(const BadTimeCase& c, std::ostream* out) {
    *out << c.Name;
}

class BadTimeSceneTest : public SaveDataSceneTest, public ::testing::WithParamInterface<BadTimeCase> {};

// A record of unknown age keeps its board, gold and prices; dated now, it pays no time away and
// brings no welcome-back offer, however much the board makes.
TEST_P(BadTimeSceneTest, IsTakenAsNowAndTheRestOfTheRecordIsKept) {
    const BadTimeCase& c = GetParam();
    // The Time text carries its own comma, so leaving it empty still gives valid JSON with the
    // member simply absent.
    const std::string text =
        R"({"TreeData":)" + Levels25 + R"(,"TotalGold":1234.5,)" + c.Time + R"("PurchasePrices":[7.5,8.5]})";
    SetEarlierRun(text);
    // On a first launch the offer might be hidden for another reason; with three launches behind
    // it, the check below depends on the time away.
    _store->SetInt(C::KeyNumTimesPlayed, 3);
    GameScene scene(*_store);
    scene.Start();

    EXPECT_EQ(scene.Board(), LevelsWithEmpty({}));
    EXPECT_EQ(Gold::TotalGold(), 1234.5);
    std::vector<double> prices = DefaultPrices();
    prices[0] = 7.5;
    prices[1] = 8.5;
    EXPECT_EQ(S::PurchasePrices(), prices);
    const std::string warning =
        "The saved " + c.Warning + "; the record is dated now, so no time away is paid or offered";
    EXPECT_EQ(_log.CountText(warning), 1u);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, warning));
    EXPECT_THAT(ErrorLines(), Each(Not(HasSubstr("cannot be read"))));
    EXPECT_EQ(_store->GetString(GameData::KeyBadPD), text);
    // Written back during Start, before any frame, so the record has a usable time from then on.
    EXPECT_EQ(Saved().Time, std::to_string(GameScene::StartTicks()));

    scene.Step(1);
    // The full board makes a lot of gold each second, so the offer stays hidden only if the time
    // away really counts as zero.
    EXPECT_FALSE(scene.Scene().FindObjectOfType<AdsManager>()->WatchAdForExraCoinsGo->ActiveInHierarchy());
    scene.PauseAndResumeAfter(0);
    // The resume reads the record that was dated at the start, so it neither keeps a second copy
    // nor warns again.
    EXPECT_FALSE(_store->Has(GameData::BadRecordKey(2)));
    EXPECT_EQ(_log.CountText(warning), 1u);
}

// The whole text must be digits: a sign, a leading space or a trailing letter is refused, not
// skipped. 99999999999999999999 does not fit in 64 bits, while 3155378976000000000 does and is
// refused for lying beyond the year 9999.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTimeSceneTest,
    ::testing::Values(
        BadTimeCase{"Missing", "", "time is missing"},
        BadTimeCase{"Number", R"("Time":638000000000000000,)", "time 638000000000000000 is not a text"},
        BadTimeCase{"Null", R"("Time":null,)", "time null is not a text"},
        BadTimeCase{"NotDigits", R"("Time":"yesterday",)", "time \"yesterday\" is not a tick count"},
        BadTimeCase{"Signed", R"("Time":"-5",)", "time \"-5\" is not a tick count"},
        BadTimeCase{"WithSpace", R"("Time":" 638000000000000000",)",
                    "time \" 638000000000000000\" is not a tick count"},
        BadTimeCase{"Trailing", R"("Time":"638000000000000000x",)",
                    "time \"638000000000000000x\" is not a tick count"},
        BadTimeCase{"Empty", R"("Time":"",)", "time \"\" is not a tick count"},
        BadTimeCase{"BeyondInt64", R"("Time":"99999999999999999999",)",
                    "time \"99999999999999999999\" is not a tick count"},
        BadTimeCase{"BeyondYear9999", R"("Time":"3155378976000000000",)",
                    "time \"3155378976000000000\" is not a tick count"}),
    [](const ::testing::TestParamInfo<BadTimeCase>& info) { return std::string(info.param.Name); });

// Amounts of the right type but an impossible value. A price must be above 0 and the total 0 or
// more, so a price of 0 is replaced while a total of 0 would stand.
struct CheatCase {
    const char* Name;
    std::string TotalGold;
    std::string Prices;
    // The total after loading: the saved one if it stands, otherwise 0.
    double Gold;
    // The record's prices that stand (level, price); every other level has its default.
    std::vector<std::pair<int, double>> KeptPrices;
    // The warning for each amount put back, in the record's order.
    std::vector<std::string> Warnings;
};

void PrintTo(const CheatCase& c, std::ostream* out) {
    *out << c.Name;
}

class CheatingAmountsSceneTest : public SaveDataSceneTest, public ::testing::WithParamInterface<CheatCase> {
public:
    // Static and public because the list of cases calls it while no fixture object exists.
    static std::string DefaultPriceText(int level) {
        return ToText(DefaultPrices()[static_cast<std::size_t>(level)]);
    }
};

// A price that would make buying add gold, or a total below nothing, is put back to what a fresh
// game has; the rest of the record stands, and its original text is kept.
TEST_P(CheatingAmountsSceneTest, ArePutBackAndTheRestOfTheRecordIsKept) {
    const CheatCase& c = GetParam();
    // Dated at the start time, so the full board adds no offline gold to the totals compared
    // below.
    const std::string text =
        RecordWith(Levels25, c.TotalGold, "\"" + std::to_string(GameScene::StartTicks()) + "\"", c.Prices);
    SetEarlierRun(text);
    GameScene scene(*_store);
    scene.Start();

    // Starts from the defaults and lays the accepted prices over them, so a refused price and a
    // missing one both end up as the default.
    std::vector<double> prices = DefaultPrices();
    for (const auto& [level, price] : c.KeptPrices) {
        prices[static_cast<std::size_t>(level)] = price;
    }
    EXPECT_EQ(S::PurchasePrices(), prices);
    EXPECT_EQ(Gold::TotalGold(), c.Gold);
    EXPECT_EQ(scene.Board(), LevelsWithEmpty({}));
    for (const std::string& warning : c.Warnings) {
        EXPECT_EQ(_log.CountText(warning), 1u) << warning;
        EXPECT_TRUE(_log.Contains(LogLevel::Warning, warning)) << warning;
    }
    EXPECT_THAT(ErrorLines(), Each(Not(HasSubstr("cannot be read"))));
    EXPECT_EQ(_store->GetString(GameData::KeyBadPD), text);

    // The record from now on is the sound one, so the next resume reads it without a word.
    EXPECT_EQ(Saved().TotalGold, c.Gold);
    // Covers the whole saved table, including the prices filled in, so the next load finds no
    // amount to put back.
    EXPECT_THAT(Saved().PurchasePrices, Each(::testing::Gt(0.0)));
    scene.PauseAndResumeAfter(0);
    EXPECT_FALSE(_store->Has(GameData::BadRecordKey(2)));
    EXPECT_EQ(_log.CountText(c.Warnings.front()), 1u);
}

// "[100,0,5000]" keeps 100 and 5000 and turns the 0 of level 1 into 1000: one bad price does not
// cost its neighbours. -0.0 compares equal to 0, so it is not above it. 1e-400 is read as 0 and
// only its price is replaced, whereas 1e999 makes the whole record unreadable.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheatingAmountsSceneTest,
    ::testing::Values(
        CheatCase{"ZeroPrice",
                  "1234.5",
                  "[100,0,5000]",
                  1234.5,
                  {{0, 100}, {2, 5000}},
                  {"The saved price of level 1, 0, is no amount above 0; it becomes the default 1000"}},
        CheatCase{"NegativeZeroPrice",
                  "1234.5",
                  "[100,-0.0]",
                  1234.5,
                  {{0, 100}},
                  {"The saved price of level 1, -0, is no amount above 0; it becomes the default 1000"}},
        CheatCase{"NegativePrice",
                  "1234.5",
                  "[100,1000,-3141.5]",
                  1234.5,
                  {{0, 100}, {1, 1000}},
                  {"The saved price of level 2, -3141.5, is no amount above 0; it becomes the default " +
                   CheatingAmountsSceneTest::DefaultPriceText(2)}},
        // Too small for a double: read as 0.
        CheatCase{"PriceBelowTheSmallestDouble",
                  "1234.5",
                  "[100,1000,7,1e-400]",
                  1234.5,
                  {{0, 100}, {1, 1000}, {2, 7}},
                  {"The saved price of level 3, 0, is no amount above 0; it becomes the default " +
                   CheatingAmountsSceneTest::DefaultPriceText(3)}},
        CheatCase{"NegativeGold",
                  "-1",
                  "[]",
                  0,
                  {},
                  {"The saved gold total -1 is no amount of 0 or more; it becomes 0"}},
        CheatCase{"LowestDoubleGold",
                  "-1.7976931348623157e308",
                  "[]",
                  0,
                  {},
                  {"The saved gold total -1.7976931348623157E+308 is no amount of 0 or more; it becomes 0"}},
        CheatCase{"GoldAndTwoPrices",
                  "-0.5",
                  "[-100,0,42]",
                  0,
                  {{2, 42}},
                  {"The saved gold total -0.5 is no amount of 0 or more; it becomes 0",
                   "The saved price of level 0, -100, is no amount above 0; it becomes the default 100",
                   "The saved price of level 1, 0, is no amount above 0; it becomes the default 1000"}}),
    [](const ::testing::TestParamInfo<CheatCase>& info) { return std::string(info.param.Name); });
