#include "App/MainScene.h"
#include "Platform/Ads/AdNetworks.h"
#include "Platform/Ads/LocalPrimaryAdNetwork.h"
#include "Platform/Ads/LocalSecondaryAdNetwork.h"
#include "Platform/Ads/ScriptedPrimaryAdNetwork.h"
#include "Platform/Ads/ScriptedSecondaryAdNetwork.h"
#include "Platform/Ads/SdkKey.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Scripting/StateDump.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/GameData.h"
#include "Source/Locals/Translator.h"
#include "Source/Misc/Info.h"
#include "Source/SC/AdsC.h"
#include "Source/SC/C.h"
#include "Source/Single/AdsManager.h"
#include "Source/Single/Gold.h"
#include "Source/Single/InfoMessages.h"
#include "Tests/Scenes/GameAssets.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Scenes/SceneWidgets.h"
#include "Tests/Scenes/ToastWatch.h"
#include "Tests/Support/SteppedWallClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Platform::LogLevel;
using Platform::Ads::AdShowResult;

// Turns seconds into frame counts for stepping and for limits: 70 seconds are 2100 frames.
constexpr int FramesPerSecond = 30;
// A well-formed SDK key: 86 characters of the allowed kinds.
const std::string ValidKey = std::string(40, 'a') + "-_" + std::string(20, 'Z') + std::string(24, '7');

// What a board of a level-2 and two level-1 trees makes a second.
std::vector<int> EarningBoard() {
    // Each pair is a slot and a tree level, so slot 0 holds the level-2 tree and slots 1 and 2 the
    // level-1 trees.
    return GameSceneTest::Board({{0, 2}, {1, 1}, {2, 1}});
}

// Adds to the game fixture the two scripted networks, the panel's state and ways to count toasts
// and log lines. Its helpers take the game as a parameter because a test fills the store before it
// creates the game, and some tests create several games in turn.
class AdsSceneTest : public GameSceneTest {
protected:
    // The manager's counters and the testing flag are static, so they are reset before a test as
    // well as after it. A test that ran earlier in the same process then cannot shift the counts
    // that this one expects.
    AdsSceneTest() {
        AdsManager::ResetForTests();
        AdsC::IsTestingAds = false;
    }
    ~AdsSceneTest() override {
        AdsManager::ResetForTests();
        AdsC::IsTestingAds = false;
    }

    // The store of a second launch: one earlier start, a record saved `secondsAway` before this one.
    void SetSecondLaunch(double secondsAway, double totalGold = 1000) {
        // The stored count of 1 stands for the earlier start; this launch raises it to 2. Both the
        // count and the record are needed for the welcome-back offer, and both must be in the
        // store before the game is created from it.
        SetEarlierRun(Record(EarningBoard(), totalGold, secondsAway));
        _store->SetInt(C::KeyNumTimesPlayed, 1);
    }

    // The scene started and its first frame run, with the secondary network's key when given.
    // A scene without toasts of its own gets a toast keeper without a template, whose warnings
    // then tell each toast.
    void StartGame(GameScene& game, const std::string& key = ValidKey) {
        // The key has to be handed over before the start, since the manager takes it from the
        // services when it is created.
        game.Player().Host().AdNetworks().Services().SetSecondarySdkKey(key);
        if (game.Scene().FindObjectOfType<InfoMessages>(true) == nullptr) {
            game.Scene().CreateObject("Toasts").AddComponent<InfoMessages>();
        }
        // The first frame is run here, so tests that count frames from the start add 1 to what
        // they step themselves.
        game.Start();
        game.Step(1);
    }

    // For games made by GameScene, which play with the scripted networks. The test with the local
    // networks reaches them through its own player instead.
    static Platform::Ads::ScriptedPrimaryAdNetwork& Primary(GameScene& game) {
        return *game.Player().Host().AdNetworks().ScriptedPrimary();
    }
    static Platform::Ads::ScriptedSecondaryAdNetwork& Secondary(GameScene& game) {
        return *game.Player().Host().AdNetworks().ScriptedSecondary();
    }
    static AdsManager& Ads(GameScene& game) {
        AdsManager* ads = game.Scene().FindObjectOfType<AdsManager>(true);
        if (ads == nullptr) {
            // An ASSERT macro works only in a function that returns void, so a missing manager is
            // reported by an exception, which ends the test as a failure.
            throw std::logic_error("the main scene has no AdsManager");
        }
        return *ads;
    }
    // Asks for activity in the hierarchy, so a panel below an inactive parent counts as hidden
    // too.
    static bool PanelShown(GameScene& game) { return Ads(game).WatchAdForExraCoinsGo->ActiveInHierarchy(); }
    static std::string RewardText(GameScene& game) { return Ads(game).RewardText->String(); }
    static bool HandShown(GameScene& game) { return Ads(game).Hand->GameObject().ActiveInHierarchy(); }

    static Platform::GameObject& Widget(GameScene& game, const std::string& name) {
        return SceneWidgets::Named(game, name);
    }

    // How often a toast of `key` was asked for: by the toasts that show, or, without a template,
    // by the warnings of the toast keeper.
    int Toasts(GameScene& game, const std::string& key) const { return Toasts(game.Scene(), key); }
    // Adds up both sources, log warnings and Info objects. The log part counts from the last time
    // the log was cleared, so a test that runs several games clears it between them or would count
    // the toasts of the earlier ones.
    int Toasts(Platform::Scene& scene, const std::string& key) const {
        const std::string text = Translator::Translate(key);
        int count = 0;
        for (const Platform::LogEntry& entry : _log.Entries()) {
            count += entry.Text == "No toast template or canvas for the message: " + text ? 1 : 0;
        }
        for (const Info* info : scene.FindObjectsOfType<Info>(true)) {
            count += info->Message == text ? 1 : 0;
        }
        return count;
    }

    // The amounts of the "Old gold: " / "New gold: " lines, in order.
    std::vector<std::string> LoggedGold(const std::string& prefix) const {
        std::vector<std::string> amounts;
        for (const Platform::LogEntry& entry : _log.Entries()) {
            // Gives the rest of the line as text: "Old gold: 12" yields "12" for the prefix "Old
            // gold: ". The amounts are compared as they were printed, not as numbers.
            if (entry.Level == LogLevel::Warning && entry.Text.starts_with(prefix)) {
                amounts.push_back(entry.Text.substr(prefix.size()));
            }
        }
        return amounts;
    }

    // Compares the whole text, not a part of it: an entry "Ad event: X" does not count as "X".
    int Count(LogLevel level, const std::string& text) const {
        return static_cast<int>(
            std::count_if(_log.Entries().begin(), _log.Entries().end(), [&](const Platform::LogEntry& entry) {
                return entry.Level == level && entry.Text == text;
            }));
    }

    // Gold a second of the starting board, worked out from the board itself and not from the
    // running game. Time away is expected to pay this rate: 600 seconds give 600 * Rate().
    static double Rate() { return Gold::GetAllGoldProdPerSec(EarningBoard()); }

    // Shows the primary network's video from the panel and ends it with `result`; the frame after
    // delivers it.
    void WatchPrimary(GameScene& game, AdShowResult result) {
        // The secondary network is left as it was, so where a test has not made it ready the
        // choice can fall only on the primary. A failed ASSERT in here leaves this helper but not
        // the calling test.
        Primary(game).SetReady(true);
        Ads(game).ShowRewardedAd();
        ASSERT_TRUE(Primary(game).Showing());
        game.Step(1);
        ASSERT_TRUE(Primary(game).Finish(result));
        game.Step(1);
    }
};

TEST_F(AdsSceneTest, TheFirstLaunchOffersNothingNotEvenAfterAReturnFromTheBackground) {
    SetEarlierRun(Record(EarningBoard(), 1000, 3600));
    GroveTests::SteppedWallClock wall;
    GameScene game(*_store, wall);
    StartGame(game);
    EXPECT_EQ(game.Data().GetNumTimesPlayed(), 1);
    EXPECT_FALSE(PanelShown(game));
    game.PauseAndResumeAfter(3600);
    EXPECT_FALSE(PanelShown(game));
}

TEST_F(AdsSceneTest, TheSecondLaunchAfterTenMinutesOffersToDoubleTheGoldMadeMeanwhile) {
    SetSecondLaunch(600);
    GameScene game(*_store);
    StartGame(game);
    ASSERT_TRUE(PanelShown(game));
    // Ten minutes at the starting board's rate. The panel names this amount as earned and twice as
    // much as the total after a video, yet the video itself adds the amount just once, since the
    // first half is already in.
    const double away = 600 * Rate();
    EXPECT_EQ(RewardText(game), Translator::Translate("welcome") + "\n" +
                                    Translator::Translate("you_earned") + " : " + Gold::GoldToStr(away) +
                                    "\n" + Translator::Translate("watch_ad_double") + " : " +
                                    Gold::GoldToStr(2 * away));
    // The offline gold is already in; a finished video pays it once more and closes the panel.
    const double before = Gold::TotalGold();
    // (and the board's first second of production)
    EXPECT_GE(before, 1000 + away);
    // The board credits its production once a second, and the first credit may or may not have
    // fallen into the frame already run. The total therefore lies between 1000 + away and one
    // second's production more.
    EXPECT_LE(before, 1000 + away + Rate());
    Primary(game).SetReady(true);
    SceneWidgets::Click(game, Widget(game, "ShowAdButton"));
    ASSERT_TRUE(Primary(game).Showing());
    EXPECT_EQ(Primary(game).Shows(), std::vector<std::string>{"rewardedVideo"});
    EXPECT_TRUE(PanelShown(game));
    ASSERT_TRUE(Primary(game).Finish(AdShowResult::Finished));
    // Read after the video has ended but before the frame that delivers the result. Only that one
    // frame lies between the two readings, which is why the difference can be compared with the
    // reward alone.
    const double beforeReward = Gold::TotalGold();
    game.Step(1);
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), beforeReward + away);
    EXPECT_EQ(Toasts(game, "reward_added"), 1);
    EXPECT_EQ(Count(LogLevel::Info, "The ad was successfully shown."), 1);
    EXPECT_FALSE(PanelShown(game));
}

// The offer needs more gold than a minute of production: exactly a minute is not enough.
struct ThresholdCase {
    const char* Name;
    double SecondsAway;
    bool Offered;
};

void PrintTo(const ThresholdCase& c, std::ostream* out) {
    *out << c.Name;
}

class WelcomeBackThresholdSceneTest : public AdsSceneTest,
                                      public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(WelcomeBackThresholdSceneTest, AtTheSecondLaunch) {
    SetSecondLaunch(GetParam().SecondsAway);
    GameScene game(*_store);
    StartGame(game);
    EXPECT_EQ(PanelShown(game), GetParam().Offered);
}

// As a window or a phone keeps time: the clock runs on while the game is away.
TEST_P(WelcomeBackThresholdSceneTest, OnAReturnFromTheBackground) {
    SetSecondLaunch(0);
    GroveTests::SteppedWallClock wall;
    GameScene game(*_store, wall);
    StartGame(game);
    ASSERT_FALSE(PanelShown(game));
    game.Step(44);
    game.PauseAndResumeAfter(GetParam().SecondsAway);
    EXPECT_EQ(PanelShown(game), GetParam().Offered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WelcomeBackThresholdSceneTest,
    ::testing::Values(ThresholdCase{"FiftySeconds", 50, false}, ThresholdCase{"FiftyNineSeconds", 59, false},
                      ThresholdCase{"AMinute", 60, false}, ThresholdCase{"SixtyOneSeconds", 61, true},
                      ThresholdCase{"TenMinutes", 600, true}),
    [](const ::testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.Name); });

// A clock put back a day pays nothing, so there is nothing to double.
TEST_F(AdsSceneTest, ARecordDatedADayAheadOffersNothing) {
    SetSecondLaunch(-86'400);
    GameScene game(*_store);
    StartGame(game);
    EXPECT_FALSE(PanelShown(game));
    EXPECT_EQ(game.Data().GetGeneratedGold(), 0.0);
}

TEST_F(AdsSceneTest, AnEarlierRunWithoutASavedRecordGetsNoOffer) {
    // The launch count would allow an offer, but without a record there is no moment from which to
    // reckon the time away.
    _store->SetInt(C::KeyNumTimesPlayed, 4);
    GameScene game(*_store);
    StartGame(game);
    EXPECT_FALSE(PanelShown(game));
}

TEST_F(AdsSceneTest, WithBothNetworksReadyAboutSixtyFivePercentOfTheVideosArePrimary) {
    GameScene game(*_store);
    StartGame(game);
    Primary(game).SetReady(true);
    Secondary(game).SetReady(true);
    constexpr int Draws = 2000;
    for (int draw = 0; draw < Draws; ++draw) {
        // No frame is stepped between draws, so all the choices are made within one frame. Some
        // draws go to the secondary network and leave the primary nothing to finish, which is why
        // the result of Finish below is not checked.
        Ads(game).ShowRewardedAd();
        // The next video may go to the primary network again.
        Primary(game).Finish(AdShowResult::Skipped);
    }
    const int primary = static_cast<int>(Primary(game).Shows().size());
    // Each draw has to end in exactly one network's video; a draw that played nothing or played
    // both would show here before the share is looked at.
    EXPECT_EQ(primary + Secondary(game).RewardedShows(), Draws);
    // Four standard deviations of the binomial count either side of 0.65 n.
    const double mean = 0.65 * Draws;
    // With 2000 draws the mean is 1300 and the standard deviation about 21.3, so the primary's
    // count has to lie between about 1215 and 1385. Changing the number of draws moves these
    // limits along with it.
    const double spread = 4 * std::sqrt(Draws * 0.65 * 0.35);
    EXPECT_GT(primary, mean - spread);
    EXPECT_LT(primary, mean + spread);
}

TEST_F(AdsSceneTest, OnlyTheSecondaryReadyPlaysItsVideoAndItsEventsPayAndToast) {
    SetSecondLaunch(600);
    GameScene game(*_store);
    StartGame(game);
    ASSERT_TRUE(PanelShown(game));
    EXPECT_EQ(Secondary(game).RewardedLoads(), 1);
    EXPECT_EQ(Secondary(game).Receiver(), "AdsManager");
    Secondary(game).SetReady(true);
    const glm::vec2 watchButton = SceneWidgets::ScreenCentre(game, "ShowAdButton");
    SceneWidgets::Click(game, Widget(game, "ShowAdButton"));
    EXPECT_EQ(Secondary(game).RewardedShows(), 1);
    EXPECT_TRUE(Primary(game).Shows().empty());

    const double before = Gold::TotalGold();
    Secondary(game).Push("REWARDAPPROVEDINFO;amount=1");
    // Delivered between frames, not at once.
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), before);
    game.Step(1);
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), before + 600 * Rate());
    EXPECT_EQ(Toasts(game, "reward_added"), 0);

    Secondary(game).Push("HIDDENREWARDED");
    game.Step(1);
    EXPECT_EQ(Toasts(game, "reward_added"), 1);
    EXPECT_EQ(Secondary(game).RewardedLoads(), 2);
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), before + 600 * Rate());

    // The doubling is paid once: the panel closes as after a primary video, and a press where its
    // button was plays no second video.
    EXPECT_FALSE(PanelShown(game));
    game.Player().SendPress(watchButton);
    game.Step(1);
    game.Player().SendRelease(watchButton);
    game.Step(FramesPerSecond);
    EXPECT_EQ(Secondary(game).RewardedShows(), 1);
    EXPECT_FALSE(PanelShown(game));
}

// A network may tell the approval before or after the hide, in one batch or apart. The reward is
// told exactly once and only when it was paid; a video closed without one tells the skipped text.
TEST_F(AdsSceneTest, ASecondaryVideoSaysRewardAddedOnlyWhenItPaidWhateverTheOrderOfItsEvents) {
    constexpr const char* Show = "show";
    constexpr const char* Approved = "REWARDAPPROVEDINFO;amount=1";
    constexpr const char* Hidden = "HIDDENREWARDED";
    struct Event {
        int Frame;
        const char* Text;
    };
    struct Case {
        const char* Name;
        std::vector<Event> Events;
        std::vector<std::string> Toasts;
        int Payments;
        // Every closed video closes the offer; an approval alone leaves it.
        bool PanelStays = false;
    };
    const Case cases[] = {
        {"approved, then hidden at once", {{0, Show}, {30, Approved}, {30, Hidden}}, {"reward_added"}, 1},
        {"approved, hidden a second later", {{0, Show}, {30, Approved}, {60, Hidden}}, {"reward_added"}, 1},
        {"hidden, then approved at once", {{0, Show}, {30, Hidden}, {30, Approved}}, {"reward_added"}, 1},
        {"hidden, approved half a second later",
         {{0, Show}, {30, Hidden}, {45, Approved}},
         {"reward_added"},
         1},
        {"hidden without an approval", {{0, Show}, {30, Hidden}}, {"ad_skipped"}, 0},
        // Paid late, so told late: the skipped text had been right until then.
        {"approved three seconds after the hide",
         {{0, Show}, {30, Hidden}, {120, Approved}},
         {"ad_skipped", "reward_added"},
         1},
        // The second video does not inherit the first one's approval.
        {"a paid video, then a skipped one",
         {{0, Show}, {30, Approved}, {30, Hidden}, {40, Show}, {70, Hidden}},
         {"reward_added", "ad_skipped"},
         1},
        {"a skipped video, then a paid one",
         {{0, Show}, {30, Hidden}, {40, Show}, {70, Approved}, {70, Hidden}},
         {"ad_skipped", "reward_added"},
         1},
        // No video of ours was open: the approval pays and says so at once; a stray hide pays nothing.
        {"an approval out of the blue", {{30, Approved}}, {"reward_added"}, 1, true},
        {"a hide out of the blue", {{30, Hidden}}, {"ad_skipped"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Gold::ResetForTests();
        _log.Clear();
        _store = Platform::PreferenceStore::OpenInMemory();
        SetSecondLaunch(600);
        GameScene game(*_store);
        StartGame(game);
        ASSERT_TRUE(PanelShown(game));
        Secondary(game).SetReady(true);
        ToastWatch toasts(game.Scene());
        int frame = 0;
        for (const Event& event : c.Events) {
            toasts.Step(game, event.Frame - frame);
            frame = event.Frame;
            if (std::string_view(event.Text) == Show) {
                Ads(game).ShowRewardedAd();
            } else {
                Secondary(game).Push(event.Text);
            }
        }
        toasts.Step(game, 5 * FramesPerSecond);
        std::vector<std::string> expected;
        for (const std::string& key : c.Toasts) {
            expected.push_back(Translator::Translate(key));
        }
        EXPECT_EQ(toasts.Messages(), expected);
        ASSERT_EQ(LoggedGold("Old gold: ").size(), static_cast<std::size_t>(c.Payments));
        if (c.Payments == 1) {
            const double old = std::stod(LoggedGold("Old gold: ")[0]);
            EXPECT_NEAR(std::stod(LoggedGold("New gold: ")[0]) - old, 600 * Rate(), 1e-9 * old);
        }
        EXPECT_EQ(PanelShown(game), c.PanelStays);
    }
}

TEST_F(AdsSceneTest, LoadEventsAreOnlyLoggedAndUnknownOnesIgnored) {
    GameScene game(*_store);
    StartGame(game);
    const double before = Gold::TotalGold();
    // The two load events are logged under their bare names. The unknown one gets the prefix "Ad
    // event: ", so it is found once with the prefix and not at all without it.
    for (const char* event : {"LOADEDREWARDED", "LOADREWARDEDFAILED", "SOMETHINGELSE"}) {
        Secondary(game).Push(event);
    }
    game.Step(1);
    EXPECT_EQ(Count(LogLevel::Warning, "LOADEDREWARDED"), 1);
    EXPECT_EQ(Count(LogLevel::Warning, "LOADREWARDEDFAILED"), 1);
    EXPECT_EQ(Count(LogLevel::Warning, "Ad event: SOMETHINGELSE"), 1);
    EXPECT_EQ(Count(LogLevel::Warning, "SOMETHINGELSE"), 0);
    // Still the load from the start: a failed load does not set off another one by itself.
    EXPECT_EQ(Secondary(game).RewardedLoads(), 1);
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), before);
}

TEST_F(AdsSceneTest, WithNeitherNetworkReadyAToastSaysSo) {
    GameScene game(*_store);
    StartGame(game);
    Ads(game).ShowRewardedAd();
    EXPECT_EQ(Toasts(game, "ad_is_not_ready"), 1);
    EXPECT_TRUE(Primary(game).Shows().empty());
    EXPECT_EQ(Secondary(game).RewardedShows(), 0);
    // The readiness of both networks is written to the log even though neither can play, one line
    // for each.
    EXPECT_EQ(Count(LogLevel::Warning, "Primary network ready: False"), 1);
    EXPECT_EQ(Count(LogLevel::Warning, "Secondary network ready: False"), 1);
}

TEST_F(AdsSceneTest, AFinishedVideoBeforeAnyOfferAddsNothing) {
    GameScene game(*_store);
    StartGame(game);
    WatchPrimary(game, AdShowResult::Finished);
    // Without this check two empty lists would also be equal, and the comparison below would pass
    // although no payment had been handled at all.
    ASSERT_EQ(LoggedGold("Old gold: ").size(), 1u);
    EXPECT_EQ(LoggedGold("Old gold: "), LoggedGold("New gold: "));
}

TEST_F(AdsSceneTest, TwoFinishedVideosAfterOneOfferPayTwice) {
    SetSecondLaunch(600);
    GameScene game(*_store);
    StartGame(game);
    const double before = Gold::TotalGold();
    WatchPrimary(game, AdShowResult::Finished);
    WatchPrimary(game, AdShowResult::Finished);
    // An offer is not used up by the first payment, so the second video pays the same amount
    // again. The tolerance is relative to the total because two additions may each round. The four
    // frames stepped are far less than a second of play and leave no room for a credit of the
    // board.
    EXPECT_NEAR(Gold::TotalGold(), before + 2 * 600 * Rate(), 1e-9 * before);
    EXPECT_EQ(Toasts(game, "reward_added"), 2);
}

TEST_F(AdsSceneTest, AFailedOrSkippedVideoPaysNothingTellsWhyAndClosesThePanel) {
    struct Case {
        AdShowResult Result;
        std::string Toast;
        LogLevel Level;
        std::string Line;
    };
    const Case cases[] = {
        {AdShowResult::Failed, "ad_failed", LogLevel::Error, "The ad failed to be shown."},
        {AdShowResult::Skipped, "ad_skipped", LogLevel::Info, "The ad was skipped before reaching the end."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Toast);
        Gold::ResetForTests();
        _log.Clear();
        // Every pass needs a fresh store, an empty log and reset gold, or the toasts and gold of
        // the first case would leak into the second. The previous game is local to the loop body
        // and already gone, so the store it was given can be replaced here.
        _store = Platform::PreferenceStore::OpenInMemory();
        SetSecondLaunch(600);
        GameScene game(*_store);
        StartGame(game);
        ASSERT_TRUE(PanelShown(game));
        const double before = Gold::TotalGold();
        WatchPrimary(game, c.Result);
        EXPECT_DOUBLE_EQ(Gold::TotalGold(), before);
        EXPECT_EQ(Toasts(game, c.Toast), 1);
        EXPECT_EQ(Toasts(game, "reward_added"), 0);
        EXPECT_EQ(Count(c.Level, c.Line), 1);
        EXPECT_FALSE(PanelShown(game));
    }
}

TEST_F(AdsSceneTest, APrimaryShowThatCannotStartFailsBetweenFrames) {
    SetSecondLaunch(600);
    GameScene game(*_store);
    StartGame(game);
    // Readiness said yes, but the video is gone when asked for.
    Primary(game).SetReady(true);
    Ads(game).ShowRewardedAd();
    ASSERT_TRUE(Primary(game).Finish(AdShowResult::Failed));
    // Finishing with a failure only queues the result; the panel stays up until the next frame
    // delivers it, even though no frame ran since the video was asked for.
    EXPECT_TRUE(PanelShown(game));
    game.Step(1);
    EXPECT_EQ(Toasts(game, "ad_failed"), 1);
    EXPECT_FALSE(PanelShown(game));
}

TEST_F(AdsSceneTest, TheRewardButtonOffersAHundredSecondsOfProductionOnThePanel) {
    // Ten seconds away and no stored launch count mean no welcome-back offer, so the panel starts
    // hidden and it is the button that opens it.
    SetEarlierRun(Record(EarningBoard(), 1000, 10));
    GameScene game(*_store);
    StartGame(game);
    ASSERT_FALSE(PanelShown(game));
    // The board has grown by then: the offer is a hundred seconds of what it makes now.
    game.Step(30 * FramesPerSecond);
    const double rate = Gold::GetAllGoldProdPerSec();
    // Guards the test itself: if the board still made its starting rate, the checks below could
    // not tell an offer based on the present board from one based on the old one.
    ASSERT_GT(rate, Rate());
    SceneWidgets::Click(game, Widget(game, "FreeGoldButton"));
    ASSERT_TRUE(PanelShown(game));
    EXPECT_EQ(RewardText(game), Translator::Translate("watch_ad_earn") + " : " + Gold::GoldToStr(100 * rate));
    EXPECT_DOUBLE_EQ(Ads(game).RewardGoldForWatchAd(), 100 * rate);
    SceneWidgets::Click(game, Widget(game, "NoThanksButton"));
    EXPECT_FALSE(PanelShown(game));
}

TEST_F(AdsSceneTest, TheRewardButtonReplacesTheWelcomeBackOfferAndKeepsThePanel) {
    SetSecondLaunch(600);
    GameScene game(*_store);
    StartGame(game);
    ASSERT_TRUE(PanelShown(game));
    // The panel's backdrop covers the button; its click is what the button does.
    const double rate = Gold::GetAllGoldProdPerSec();
    Widget(game, "FreeGoldButton").GetComponent<Platform::Ui::Button>()->Click();
    EXPECT_TRUE(PanelShown(game));
    EXPECT_EQ(RewardText(game), Translator::Translate("watch_ad_earn") + " : " + Gold::GoldToStr(100 * rate));
    EXPECT_DOUBLE_EQ(Ads(game).RewardGoldForWatchAd(), 100 * rate);
    const double before = Gold::TotalGold();
    Primary(game).SetReady(true);
    Ads(game).ShowRewardedAd();
    ASSERT_TRUE(Primary(game).Finish(AdShowResult::Finished));
    game.Step(1);
    // The video pays the hundred seconds of the new offer and nothing of the 600 seconds it
    // replaced; the two offers do not add up.
    EXPECT_DOUBLE_EQ(Gold::TotalGold(), before + 100 * rate);
}

TEST_F(AdsSceneTest, PauseHidesThePanelAndAResumeOffersAgainWhenTheTimeAwayIsWorthIt) {
    SetSecondLaunch(600);
    GroveTests::SteppedWallClock wall;
    GameScene game(*_store, wall);
    StartGame(game);
    ASSERT_TRUE(PanelShown(game));
    game.Player().SendPause();
    game.Step(1);
    EXPECT_FALSE(PanelShown(game));
    game.Player().SendResume();
    game.Step(1);
    // Saved at the pause, back at once: nothing earned meanwhile.
    EXPECT_FALSE(PanelShown(game));
    game.PauseAndResumeAfter(600);
    EXPECT_TRUE(PanelShown(game));
    EXPECT_EQ(RewardText(game).substr(RewardText(game).rfind(" : ") + 3),
              Gold::GoldToStr(2 * 600 * Gold::GetAllGoldProdPerSec()));
}

TEST_F(AdsSceneTest, OpeningTheStoreShowsNoInterstitialOutsideTestingMode) {
    GameScene game(*_store);
    StartGame(game);
    Primary(game).SetReady(true);
    Secondary(game).SetReady(true);
    for (int opening = 0; opening < 3; ++opening) {
        Ads(game).ShowInterstitialAdWhenOpeningStore();
        game.Step(1);
    }
    EXPECT_TRUE(Primary(game).Shows().empty());
    EXPECT_EQ(Secondary(game).InterstitialShows(), 0);
    EXPECT_EQ(AdsManager::NumTimesStoreOpened(), 3);
    // The running count is logged as a bare number. Three openings that contain "2" exactly once
    // show that it moves on and does not repeat.
    EXPECT_EQ(Count(LogLevel::Warning, "2"), 1);
}

TEST_F(AdsSceneTest, InTestingModeEveryStoreOpeningShowsAnInterstitialWhenOneIsReady) {
    // Set before the start, because that is when the interstitial is loaded, as the check of the
    // load count shows.
    AdsC::IsTestingAds = true;
    GameScene game(*_store);
    StartGame(game);
    EXPECT_EQ(Secondary(game).InterstitialLoads(), 1);
    // With nothing ready the opening passes silently. A rewarded video would bring a toast here,
    // but the player did not ask for an interstitial and is told nothing.
    Ads(game).ShowInterstitialAdWhenOpeningStore();
    EXPECT_EQ(Secondary(game).InterstitialShows(), 0);
    EXPECT_TRUE(Primary(game).Shows().empty());
    EXPECT_EQ(Toasts(game, "ad_is_not_ready"), 0);
    Secondary(game).SetReady(true);
    for (int opening = 0; opening < 3; ++opening) {
        Ads(game).ShowInterstitialAdWhenOpeningStore();
    }
    EXPECT_EQ(Secondary(game).InterstitialShows(), 3);
    // With the secondary no longer ready the choice falls to the primary network, which plays it
    // under the same placement name as a rewarded video.
    Secondary(game).SetReady(false);
    Primary(game).SetReady(true);
    Ads(game).ShowInterstitialAdWhenOpeningStore();
    // The primary network's interstitial awaits no result.
    EXPECT_EQ(Primary(game).Shows(), std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(Primary(game).ShowsWithCallback(), 0);
    // Five openings were made in this test, and none of them counted: testing mode goes around the
    // counter.
    EXPECT_EQ(AdsManager::NumTimesStoreOpened(), 0);
}

// Steps frames until `done` holds, at most `most` of them; how many ran.
template <class Done>
int StepUntil(GameScene& game, Done done, int most) {
    // The condition is tested before each frame, so 0 means that it held already. A return of
    // `most` may also mean that it never came to hold, so callers choose a limit well above the
    // frame count they expect.
    int frames = 0;
    while (!done() && frames < most) {
        game.Step(1);
        ++frames;
    }
    return frames;
}

TEST_F(AdsSceneTest, WithoutAReadyVideoTheHandNeverShowsAndIsAskedForEveryTwoAndAHalfSeconds) {
    GameScene game(*_store);
    StartGame(game);
    const auto checks = [&] { return Primary(game).ReadinessChecks(); };
    // Counts the primary network's readiness checks as the sign that the hand was considered; the
    // added 1 is the frame that StartGame ran. The check is expected after about 1800 frames, well
    // within the limit of 2100.
    const int first = 1 + StepUntil(
                              game, [&] { return checks() > 0; }, 70 * FramesPerSecond);
    // The frame that began at about 60 s (frame 0 began at 0 s).
    EXPECT_NEAR(first, 60 * FramesPerSecond, 2);
    for (int retest = 2; retest <= 9; ++retest) {
        const int frames = StepUntil(
            game, [&] { return checks() >= retest; }, 10 * FramesPerSecond);
        // Two and a half seconds are 75 frames. Eight gaps in a row are measured, so a wait that
        // grows or shrinks from one retest to the next would show.
        EXPECT_NEAR(frames, 75, 1) << retest;
        EXPECT_EQ(checks(), retest);
        EXPECT_FALSE(HandShown(game));
    }
}

TEST_F(AdsSceneTest, AReadyVideoBringsTheHandFiveTimesPulsingThenTenSecondsOfRest) {
    // A later run: a first run's lesson would hold the hand back past its first minute.
    SetEarlierRun(Record(Board({}), 0, 0));
    GameScene game(*_store);
    StartGame(game);
    EXPECT_FALSE(HandShown(game));
    Secondary(game).SetReady(true);
    const int first = 1 + StepUntil(
                              game, [&] { return HandShown(game); }, 70 * FramesPerSecond);
    EXPECT_NEAR(first, 60 * FramesPerSecond, 2);
    auto* rect = Ads(game).Hand->GameObject().GetComponent<Platform::Ui::RectTransform>();
    std::vector<float> sizes;
    while (HandShown(game) && sizes.size() < 400) {
        EXPECT_EQ(rect->Size().x, rect->Size().y);
        sizes.push_back(rect->Size().x);
        game.Step(1);
    }
    // One step a frame, 50 frames a pulse, five pulses.
    EXPECT_NEAR(static_cast<double>(sizes.size()), 250, 2);
    for (std::size_t frame = 1; frame < sizes.size(); ++frame) {
        EXPECT_EQ(std::abs(sizes[frame] - sizes[frame - 1]), 1.0f) << frame;
    }
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 50.0f), 5);
    EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 75.0f);
    const int rest = StepUntil(
        game, [&] { return HandShown(game); }, 20 * FramesPerSecond);
    EXPECT_NEAR(rest, 10 * FramesPerSecond, 2);
}

TEST_F(AdsSceneTest, TheBannerIsAskedFor5SecondsAfterTheStartThenEvery50Seconds) {
    GameScene game(*_store);
    StartGame(game);
    const auto banners = [&] { return Secondary(game).Banners().size(); };
    const int first = 1 + StepUntil(
                              game, [&] { return banners() == 1; }, 10 * FramesPerSecond);
    EXPECT_NEAR(first, 5 * FramesPerSecond, 2);
    EXPECT_EQ(Secondary(game).Banners()[0].first, Platform::Ads::BannerHorizontal::Centre);
    EXPECT_EQ(Secondary(game).Banners()[0].second, Platform::Ads::BannerVertical::Top);
    for (std::size_t next = 2; next <= 3; ++next) {
        // Waits for exactly the next count. Should two banners be asked for in one frame, the
        // condition would be skipped over and the limit of 1800 frames would miss the expected
        // 1500.
        const int frames = StepUntil(
            game, [&] { return banners() == next; }, 60 * FramesPerSecond);
        EXPECT_NEAR(frames, 50 * FramesPerSecond, 2);
    }
}

TEST_F(AdsSceneTest, TheSdkKeyDecidesWhetherTheSecondaryNetworkStartsAndIsNeverShown) {
    struct Case {
        std::string Name;
        std::string Key;
        bool Initialised;
        int Warnings;
    };
    // The two wrong lengths are 85 and 87 characters. The last three keys have the right 86, so
    // only a forbidden character can get them refused; the letter beyond ASCII takes two bytes and
    // therefore replaces two characters.
    const Case cases[] = {
        {"none", "", false, 0},
        {"valid", ValidKey, true, 0},
        {"one short", ValidKey.substr(1), false, 1},
        {"one long", ValidKey + "x", false, 1},
        {"a space", ValidKey.substr(0, 85) + " ", false, 1},
        {"a plus", "+" + ValidKey.substr(1), false, 1},
        {"a letter beyond ASCII", "\xc3\xa4" + ValidKey.substr(2), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        _log.Clear();
        _store = Platform::PreferenceStore::OpenInMemory();
        ASSERT_EQ(Platform::Ads::SdkKey::IsWellFormed(c.Key), c.Initialised);
        GameScene game(*_store);
        StartGame(game, c.Key);
        // Readiness is set in every case, so that a network without a well-formed key reports no
        // video because it is uninitialised and not because none was loaded.
        Secondary(game).SetReady(true);
        EXPECT_EQ(Secondary(game).Initialised(), c.Initialised);
        EXPECT_EQ(Secondary(game).IsRewardedVideoReady(), c.Initialised);
        const auto warnings =
            std::count_if(_log.Entries().begin(), _log.Entries().end(), [](const auto& entry) {
                // An absent key is an ordinary setup and is told at Info level, while a malformed
                // one is a warning; Info entries are left out here so that the two can be told
                // apart.
                return entry.Level != LogLevel::Info && entry.Text.find("SDK key") != std::string::npos;
            });
        EXPECT_EQ(warnings, c.Warnings);
        EXPECT_EQ(Count(LogLevel::Info, "The secondary ad network has no SDK key (--ad-key or GROVE_AD_KEY), "
                                        "so it stays uninitialised"),
                  c.Key.empty() ? 1 : 0);
        // Six seconds take in the first banner, asked for after about five. The quit that follows
        // gives the game its chance to save, so the store is searched in its final state.
        game.Step(6 * FramesPerSecond);
        game.Player().SendQuit();
        game.Step(1);
        // The part searched for starts at index 8, and substr throws when the string is shorter
        // than that. The missing key has nothing to search for anyway.
        if (c.Key.size() < 8) {
            continue;
        }
        // Nowhere: not in the log, nor in a state dump (which holds the log and the store), nor
        // in the store; not even a good part of it.
        const std::string part = c.Key.substr(8, 24);
        for (const Platform::LogEntry& entry : _log.Entries()) {
            EXPECT_EQ(entry.Text.find(part), std::string::npos) << entry.Text;
        }
        const Platform::StateDump dump(game.Player().Host(), _log);
        EXPECT_EQ(dump.Take(0).dump().find(part), std::string::npos);
        for (const Platform::PreferenceEntry& entry : _store->Entries()) {
            EXPECT_EQ(entry.Key.find(part), std::string::npos);
            if (const auto* text = std::get_if<std::string>(&entry.Value)) {
                EXPECT_EQ(text->find(part), std::string::npos);
            }
        }
    }
}

// The manager takes the key from the services at creation; they hand out nothing more, so a
// second setup of the network finds no key to give it.
TEST_F(AdsSceneTest, TheManagerTakesTheKeyAndTheServicesKeepNone) {
    GameScene game(*_store);
    StartGame(game, ValidKey);
    EXPECT_TRUE(Secondary(game).Initialised());
    EXPECT_EQ(game.Player().Host().AdNetworks().Services().TakeSecondarySdkKey(), "");
}

// The main scene with the desktop's local networks, started on a store set up beforehand, its
// first frame run.
class LocalNetworksGame {
public:
    LocalNetworksGame(Platform::PreferenceStore& store, std::uint32_t seed)
        : _assets(GameAssetsWithTypes()), _player({.Seed = seed,
                                                   .LocalTimeTicks = GameScene::StartTicks(),
                                                   .Preferences = &store,
                                                   .Assets = _assets.get(),
                                                   .AdsMode = Platform::Ads::AdsMode::Local,
                                                   .AdSdkKey = ValidKey}) {
        MainScene::Build(_player.Scene());
        _player.Scene().CreateObject("Toasts").AddComponent<InfoMessages>();
        _player.Start();
        _player.Step(1);
    }
    ~LocalNetworksGame() {
        _player.SendQuit();
        _player.Step(1);
    }
    LocalNetworksGame(const LocalNetworksGame&) = delete;
    LocalNetworksGame& operator=(const LocalNetworksGame&) = delete;

    Platform::HeadlessPlayer& Player() { return _player; }
    Platform::Scene& Scene() { return _player.Scene(); }
    Platform::Ads::AdNetworks& Networks() { return _player.Host().AdNetworks(); }
    AdsManager& Ads() { return *Scene().FindObjectOfType<AdsManager>(true); }

    // A press at the centre of the active widget `name` and its release in the next frame.
    void Press(const std::string& name) {
        Platform::GameObject* widget = Scene().Find(name);
        ASSERT_NE(widget, nullptr) << name;
        const glm::vec2 centre = SceneWidgets::ScreenCentre(*widget);
        _player.SendPress(centre);
        _player.Step(1);
        _player.SendRelease(centre);
        _player.Step(1);
    }

private:
    static std::unique_ptr<Platform::AssetLoader> GameAssetsWithTypes() {
        auto assets = std::make_unique<Platform::AssetLoader>(GameAssets::Folder(),
                                                              Platform::AssetLoader::DecodeMode::HeaderOnly);
        MainScene::RegisterTypes(assets->Registry());
        return assets;
    }

    std::unique_ptr<Platform::AssetLoader> _assets;
    Platform::HeadlessPlayer _player;
};

// The game with the desktop's local networks: a second launch after ten minutes, both networks
// ready three seconds in, the video chosen, played through its overlay and paid. Seeds are drawn
// until each network has played once.
TEST_F(AdsSceneTest, WithTheLocalNetworksTheWelcomeBackVideoPlaysAndPays) {
    bool playedBy[2] = {false, false};
    for (std::uint32_t seed = 1; seed <= 12 && !(playedBy[0] && playedBy[1]); ++seed) {
        SCOPED_TRACE(seed);
        Gold::ResetForTests();
        _log.Clear();
        _store = Platform::PreferenceStore::OpenInMemory();
        SetSecondLaunch(600);
        LocalNetworksGame game(*_store, seed);
        AdsManager& ads = game.Ads();
        ASSERT_TRUE(ads.WatchAdForExraCoinsGo->ActiveInHierarchy());
        game.Player().Step(4 * FramesPerSecond);
        Platform::Ads::AdNetworks& networks = game.Networks();
        ASSERT_TRUE(networks.LocalPrimary()->IsReady("rewardedVideo"));
        ASSERT_TRUE(networks.LocalSecondary()->IsRewardedVideoReady());

        const double reward = ads.RewardGoldForWatchAd();
        game.Press("ShowAdButton");
        game.Player().Step(1);
        ASSERT_NE(game.Scene().Find("AdVideoOverlay"), nullptr);
        const bool primary = networks.LocalPrimary()->Overlay() != nullptr;
        playedBy[primary ? 0 : 1] = true;
        // The video takes the pointer: the panel's buttons under it get nothing.
        game.Press("ShowAdButton");
        const double before = Gold::TotalGold();
        game.Player().Step(6 * FramesPerSecond);
        EXPECT_EQ(game.Scene().Find("AdVideoOverlay"), nullptr);
        // The board's own crediting goes on meanwhile, once a second.
        const double production = Gold::GetAllGoldProdPerSec();
        EXPECT_GE(Gold::TotalGold() - before, reward);
        EXPECT_LE(Gold::TotalGold() - before, reward + 7 * production);
        EXPECT_EQ(Toasts(game.Scene(), "reward_added"), 1);
        // Either network's closed video closes the panel: the doubling is paid once.
        EXPECT_FALSE(ads.WatchAdForExraCoinsGo->ActiveInHierarchy());
    }
    EXPECT_TRUE(playedBy[0]);
    EXPECT_TRUE(playedBy[1]);
}

// The desktop's secondary network tells the approval before the hide, and only for a video that
// ran to its end: its overlay skipped pays nothing and says so, watched to the end it pays and says
// "Reward added!" once. Seeds are drawn until the secondary network is the one chosen.
TEST_F(AdsSceneTest, TheLocalSecondaryVideoSkippedSaysSkippedAndWatchedToTheEndSaysRewardAddedOnce) {
    struct Case {
        const char* Name;
        bool Skip;
        std::string Toast;
        int Payments;
    };
    for (const Case& c :
         {Case{"skipped", true, "ad_skipped", 0}, Case{"finished", false, "reward_added", 1}}) {
        SCOPED_TRACE(c.Name);
        bool played = false;
        for (std::uint32_t seed = 1; seed <= 20 && !played; ++seed) {
            Gold::ResetForTests();
            _log.Clear();
            _store = Platform::PreferenceStore::OpenInMemory();
            SetSecondLaunch(600);
            LocalNetworksGame game(*_store, seed);
            game.Player().Step(4 * FramesPerSecond);
            game.Press("ShowAdButton");
            game.Player().Step(1);
            if (game.Networks().LocalSecondary()->Overlay() == nullptr) {
                continue;
            }
            played = true;
            ToastWatch toasts(game.Scene());
            toasts.Step(game.Player(), FramesPerSecond);
            if (c.Skip) {
                game.Press("AdSkipButton");
            }
            toasts.Step(game.Player(), 8 * FramesPerSecond);
            EXPECT_EQ(game.Scene().Find("AdVideoOverlay"), nullptr);
            EXPECT_EQ(toasts.Messages(), std::vector<std::string>{Translator::Translate(c.Toast)});
            ASSERT_EQ(LoggedGold("Old gold: ").size(), static_cast<std::size_t>(c.Payments));
            EXPECT_EQ(Count(LogLevel::Warning, "Ad event: REWARDAPPROVEDINFO"), c.Payments);
            EXPECT_EQ(Count(LogLevel::Warning, "Ad event: HIDDENREWARDED"), 1);
        }
        EXPECT_TRUE(played);
    }
}

} // namespace
