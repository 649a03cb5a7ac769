#include "Source/SC/S.h"
#include "Platform/Audio/PlayRecord.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/PlatformEvent.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Text.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/Game.h"
#include "Source/Action/TreeData.h"
#include "Source/Comps/StoreTreeComp.h"
#include "Source/Locals/Translator.h"
#include "Source/SC/C.h"
#include "Source/Single/AdsManager.h"
#include "Source/Single/Discover.h"
#include "Source/Single/Gold.h"
#include "Source/Single/Store.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Scenes/SceneWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The float 1.15 widened to double. The price checks compare doubles to within a few units in the
// last place, so a plain 1.15 would fail: 1000 times this is 1149.999976, not 1150.
constexpr double RaisedFactor = 1.149999976158142;

using StoreSceneTest = GameSceneTest;

using SceneWidgets::Named;

// Accepts a direct child's name or a path with slashes. It throws instead of returning null, so a
// renamed widget ends the test with both names in the message rather than with a crash.
Platform::GameObject& Child(Platform::GameObject& parent, const std::string& name) {
    Platform::GameObject* found = parent.FindChild(name);
    if (found == nullptr) {
        throw std::logic_error(parent.Name() + " has no child " + name);
    }
    return *found;
}

// A press and a release at the centre of a widget's rect on the screen, through the pointer's
// dispatch: whatever lies on top there gets it, as a player's finger would.

Platform::GameObject& StorePanel(GameScene& game) {
    return Child(game.Scene().FindObjectOfType<Store>()->GameObject(), "StoreCanvas/StorePanel");
}

bool StoreShown(GameScene& game) {
    return StorePanel(game).ActiveInHierarchy();
}

// Throws because a failed ASSERT would leave only this helper, and the test would carry on with a
// closed store.
void OpenStore(GameScene& game) {
    SceneWidgets::Click(game, Named(game, "StoreButton"));
    if (!StoreShown(game)) {
        throw std::logic_error("the store button did not open the store");
    }
}

Platform::GameObject& ContentParent(GameScene& game) {
    return *game.Scene().FindObjectOfType<Store>()->ContentParent;
}

// The rows in the order the store made them.
std::vector<Platform::GameObject*> Rows(GameScene& game) {
    std::vector<Platform::GameObject*> rows;
    for (const auto& child : ContentParent(game).Children()) {
        rows.push_back(child.get());
    }
    return rows;
}

// Levels count from 1 and rows from 0. The lookup goes by position, so once a row is destroyed,
// each later level finds the row of the level after it; a level with no row makes at() throw.
Platform::GameObject& Row(GameScene& game, int level) {
    return *Rows(game).at(static_cast<std::size_t>(level - 1));
}

std::string RowText(GameScene& game, int level, const std::string& label) {
    return Child(Row(game, level), label).GetComponent<Platform::Ui::Text>()->String();
}

std::string PriceShown(GameScene& game, int level) {
    return RowText(game, level, "PriceText");
}

Platform::Ui::Button& BuyButton(GameScene& game, int level) {
    return *Child(Row(game, level), "BuyButton").GetComponent<Platform::Ui::Button>();
}

// Both pictures are checked, so a row that shows the lock and the tree together does not count as
// locked.
bool Locked(GameScene& game, int level) {
    Platform::GameObject& row = Row(game, level);
    return Child(row, "LockImage").ActiveSelf() && !Child(row, "TreeImage").ActiveSelf();
}

// The scroll view sits on the parent of the object that holds the rows, and that parent is also
// the viewport that Buy measures against.
Platform::Ui::ScrollView& List(GameScene& game) {
    return *ContentParent(game).Parent()->GetComponent<Platform::Ui::ScrollView>();
}

// Turns the mouse wheel over the list until the row's buy button lies wholly inside the list's
// viewport, then presses the button.
void Buy(GameScene& game, int level) {
    Platform::GameObject& list = *ContentParent(game).Parent();
    Platform::GameObject& button = Child(Row(game, level), "BuyButton");
    // The limit turns a list that does not scroll into a clear failure instead of an endless loop.
    for (int turn = 0; turn < 40; ++turn) {
        // Both rects are read again on each turn, because the button moves on the screen as the
        // list scrolls.
        const Platform::Ui::Rect view = list.GetComponent<Platform::Ui::RectTransform>()->ScreenRect();
        const Platform::Ui::Rect rect = button.GetComponent<Platform::Ui::RectTransform>()->ScreenRect();
        // A button that is partly cut off is not clicked, since its centre could lie outside the
        // viewport and the click would land on something else.
        if (rect.Min.y >= view.Min.y && rect.Max.y <= view.Max.y) {
            SceneWidgets::Click(game, button);
            return;
        }
        // Smaller y is higher up: a button above the viewport gets a turn of 1, which brings the
        // rows down, and one below it gets -1. The wheel is aimed at the viewport's centre so that
        // the list receives it.
        game.Player().SendWheel((view.Min + view.Max) * 0.5f, rect.Min.y < view.Min.y ? 1.0f : -1.0f);
        // The frame lets the scroll take effect before the rects are measured again.
        game.Step(1);
    }
    throw std::logic_error("the wheel never brought the buy button of level " + std::to_string(level) +
                           " into view");
}

// Counts since the start of the run, so a second purchase gives 2. Each purchase sound found is
// also checked to be a one-shot from the store's own source.
int PurchaseSounds(GameScene& game) {
    int count = 0;
    for (const Platform::PlayRecord& play : game.Player().Host().HeadlessAudio().Plays()) {
        if (play.Clip == "Sounds/Purchase") {
            EXPECT_EQ(play.Source, "Store");
            EXPECT_TRUE(play.OneShot);
            ++count;
        }
    }
    return count;
}

// A later run: the board, the gold and the highest level reached by merging. (Its countdown plants
// a sapling in the first frame, and then one every 10.75 s.)
void SetRun(Platform::PreferenceStore& store, const std::vector<int>& board, double gold, int lastUnlocked,
            std::vector<double> prices = GameSceneTest::DefaultPrices()) {
    // Must be written before the game starts, or the game would not begin from this run. The
    // prices are indexed by level, with level 1 at index 1.
    store.SetString(C::KeyPD, GameSceneTest::Record(board, gold, 0, std::move(prices)).ToJson());
    store.SetString(C::TutorialShown, "true");
    // A level is open in the store only when it lies below this one: 4 opens levels 1 to 3, 0 and
    // 1 open none, and 25 still leaves level 25 locked.
    store.SetInt(C::KeyLastUnlockedTree, lastUnlocked);
}

int TreesOfLevel(GameScene& game, int level) {
    const std::vector<int> board = game.Board();
    return static_cast<int>(std::count(board.begin(), board.end(), level));
}

TEST_F(StoreSceneTest, AFreshGameListsTwentyFiveLockedRowsFromLevelOneDownAtTheirPlaces) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    EXPECT_FALSE(StoreShown(game));
    OpenStore(game);

    const std::vector<Platform::GameObject*> rows = Rows(game);
    ASSERT_EQ(rows.size(), 25u);
    const Platform::Ui::Rect content =
        ContentParent(game).GetComponent<Platform::Ui::RectTransform>()->Rect();
    for (int level = 1; level <= 25; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Platform::GameObject& row = Row(game, level);
        const auto* stc = row.GetComponent<StoreTreeComp>();
        ASSERT_NE(stc->TreeData, nullptr);
        EXPECT_EQ(stc->TreeData->Level, level);
        EXPECT_EQ(RowText(game, level, "TreeName"), stc->TreeData->Name());
        EXPECT_EQ(PriceShown(game, level), "???");
        EXPECT_TRUE(Locked(game, level));
        EXPECT_FALSE(BuyButton(game, level).Interactable());
        // 85 below the list's top for the first row, then 160 apart, down the list.
        const float centre = (row.GetComponent<Platform::Ui::RectTransform>()->Rect().Min.y +
                              row.GetComponent<Platform::Ui::RectTransform>()->Rect().Max.y) *
                             0.5f;
        EXPECT_FLOAT_EQ(centre - content.Min.y, 85.0f + 160.0f * static_cast<float>(level - 1));
    }
    EXPECT_EQ(RowText(game, 1, "TreeName"), "Seedling");
    EXPECT_EQ(RowText(game, 25, "TreeName"), "World Tree");
    // The last row lies inside the list's content, which scrolls that far.
    EXPECT_LE(Row(game, 25).GetComponent<Platform::Ui::RectTransform>()->Rect().Max.y, content.Max.y);
}

TEST_F(StoreSceneTest, TheFirstMergeIntoLevelTwoUnlocksLevelOneAtItsNextRefreshOnly) {
    // Two trees of level 1 side by side, ready to merge. The gold already covers level 1's price
    // of 1000, so only the lock keeps the row from being bought at first.
    SetRun(*_store, Board({{0, 1}, {1, 1}}), 5000, 1);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    OpenStore(game);
    EXPECT_TRUE(Locked(game, 1));
    EXPECT_EQ(PriceShown(game, 1), "???");
    SceneWidgets::Click(game, Named(game, "StoreCloseButton"));
    ASSERT_FALSE(StoreShown(game));

    // Moves the tree in slot 0 onto its equal in slot 1. The merged tree of level 2 stays in slot
    // 1 and raises the highest level reached to 2, which opens level 1.
    game.TheGame().TreeViewMove.Invoke(0, 1);
    game.Step(1);
    ASSERT_EQ(game.Board()[1], 2);
    // Closed rows do not follow the game: the row changes at its next refresh.
    EXPECT_EQ(PriceShown(game, 1), "???");
    // The merge has brought up the new tree's card. It has to go first, as a click goes to
    // whatever lies on top and would not reach the store button.
    SceneWidgets::Click(game, Named(game, "CloseButton"));
    ASSERT_FALSE(game.TheDiscover().DiscoverPanel->ActiveInHierarchy());

    OpenStore(game);
    EXPECT_FALSE(Locked(game, 1));
    EXPECT_EQ(PriceShown(game, 1), "1K");
    EXPECT_TRUE(BuyButton(game, 1).Interactable());
    // Level 2 is the highest level reached, not below it, so it stays locked.
    EXPECT_TRUE(Locked(game, 2));
    EXPECT_EQ(PriceShown(game, 2), "???");
    EXPECT_FALSE(BuyButton(game, 2).Interactable());
}

TEST_F(StoreSceneTest, APurchasePaysThePriceRaisesThatRowAloneAndPlantsTheTree) {
    SetRun(*_store, Board({}), 5000, 4);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    OpenStore(game);
    ASSERT_EQ(PriceShown(game, 1), "1K");
    const std::string level2Price = PriceShown(game, 2);
    const std::string level3Price = PriceShown(game, 3);
    // About 3141.59 gold. The expected text comes from the game's own formatter, so this checks
    // the price behind the label and not the way it is written.
    EXPECT_EQ(level2Price, Gold::GoldToStr(1000 * 3.1415927410125732));

    const double goldBefore = Gold::TotalGold();
    const int treesBefore = game.TreeCount();
    // Counted here rather than taken as zero, because the countdown has already planted a sapling
    // in the first frame.
    const int saplingsBefore = TreesOfLevel(game, 1);
    Buy(game, 1);
    EXPECT_TRUE(_log.ContainsText("Removing gold: 1000"));
    EXPECT_NEAR(Gold::TotalGold(), goldBefore - 1000, 4) << "the board may have earned a coin or two";
    // The price rises by the factor from what was just paid: 1000 becomes about 1150, which the
    // row writes as 1.15K.
    EXPECT_DOUBLE_EQ(S::PurchasePrices()[1], 1000 * RaisedFactor);
    EXPECT_EQ(PriceShown(game, 1), "1.15K");
    EXPECT_EQ(PriceShown(game, 2), level2Price);
    EXPECT_EQ(PriceShown(game, 3), level3Price);
    EXPECT_EQ(game.TreeCount(), treesBefore + 1);
    EXPECT_EQ(TreesOfLevel(game, 1), saplingsBefore + 1);
    EXPECT_TRUE(game.ViewMatchesForest());
    EXPECT_EQ(PurchaseSounds(game), 1);

    EXPECT_TRUE(_log.ContainsText("Refreshing store rows: 25"));

    // Opened again, the rows register no second time; the second purchase pays the raised price
    // and sounds once more.
    SceneWidgets::Click(game, Named(game, "StoreCloseButton"));
    OpenStore(game);
    // The first purchase logged the same refresh line. Without clearing, the check below would
    // pass on that old line.
    _log.Clear();
    Buy(game, 1);
    EXPECT_TRUE(_log.ContainsText("Refreshing store rows: 25"));
    EXPECT_TRUE(_log.ContainsText("Removing gold: " + Platform::ToText(1000 * RaisedFactor)));
    // The rise compounds: 1000, then about 1150, then about 1322.5. The two purchases cost about
    // 2150 together, which the 5000 gold covers.
    EXPECT_DOUBLE_EQ(S::PurchasePrices()[1], 1000 * RaisedFactor * RaisedFactor);
    EXPECT_EQ(PriceShown(game, 1), Gold::GoldToStr(1000 * RaisedFactor * RaisedFactor));
    EXPECT_EQ(TreesOfLevel(game, 1), saplingsBefore + 2);
    EXPECT_TRUE(game.ViewMatchesForest());
    EXPECT_EQ(PurchaseSounds(game), 2);
}

TEST_F(StoreSceneTest, ARowThatIsGoneIsLeftOutOfTheRefresh) {
    SetRun(*_store, Board({}), 5000, 3);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    OpenStore(game);
    // Level 2's row is removed while the store is open. The row of level 1 stands before it and
    // keeps its place, so Row and Buy still find it.
    game.Scene().Destroy(Row(game, 2));
    // A frame passes so that the destroyed row has left the list before the rows are counted.
    game.Step(1);
    ASSERT_EQ(Rows(game).size(), 24u);
    Buy(game, 1);
    EXPECT_TRUE(_log.ContainsText("Refreshing store rows: 24"));
    EXPECT_EQ(PriceShown(game, 1), "1.15K");
}

TEST_F(StoreSceneTest, ALowRowFarDownTheListIsBoughtAfterScrolling) {
    SetRun(*_store, Board({}), 1e15, 25);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    OpenStore(game);
    // Read before the purchase, so the test needs no figure of its own for level 24.
    const double price = S::PurchasePrices()[24];
    ASSERT_TRUE(BuyButton(game, 24).Interactable());
    Buy(game, 24);
    // The row's centre lies 85 + 130 * 23 = 3075 below the top of the list, so the purchase can
    // only have come after scrolling.
    EXPECT_GT(List(game).ScrollPosition(), 0.0f);
    EXPECT_DOUBLE_EQ(S::PurchasePrices()[24], price * RaisedFactor);
    EXPECT_EQ(TreesOfLevel(game, 24), 1);
    EXPECT_TRUE(game.ViewMatchesForest());
    EXPECT_TRUE(Locked(game, 25)) << "level 25 is never below the highest level reached";
}

// Fills all 25 slots with level 0. An entry of 0 stands for a tree, not for a free slot, and the
// FullBoard case depends on that.
std::vector<int> FullBoard() {
    return std::vector<int>(25, 0);
}

// One frame with the total held at `gold` as it begins: the board's earnings would move it.
void StepWithGold(GameScene& game, double gold) {
    Gold::Instance().SetGold(gold);
    game.Step(1);
}

// A row's button is on exactly when a press on it buys: more gold than the price, and a free slot.
struct ButtonCase {
    const char* Name;
    std::vector<int> Board;
    double Gold;
    bool Enabled;
};

void PrintTo(const ButtonCase& button, std::ostream* out) {
    *out << button.Name;
}

class StoreButtonTest : public StoreSceneTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(StoreButtonTest, TheButtonIsOnExactlyWhenAPressBuys) {
    const ButtonCase& button = GetParam();
    SetRun(*_store, button.Board, button.Gold, 2);
    GameScene game(*_store);
    game.Start();
    StepWithGold(game, button.Gold);
    OpenStore(game);
    StepWithGold(game, button.Gold);
    ASSERT_EQ(PriceShown(game, 1), "1K");
    EXPECT_EQ(BuyButton(game, 1).Interactable(), button.Enabled);

    const int treesBefore = game.TreeCount();
    const glm::vec2 centre = SceneWidgets::ScreenCentre(Child(Row(game, 1), "BuyButton"));
    game.Player().SendPress(centre);
    StepWithGold(game, button.Gold);
    game.Player().SendRelease(centre);
    StepWithGold(game, button.Gold);
    EXPECT_EQ(PurchaseSounds(game), button.Enabled ? 1 : 0);
    EXPECT_EQ(game.TreeCount(), treesBefore + (button.Enabled ? 1 : 0));
    EXPECT_EQ(S::PurchasePrices()[1], button.Enabled ? 1000 * RaisedFactor : 1000);
    EXPECT_EQ(_log.ContainsText("Removing gold: 1000"), button.Enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreButtonTest,
    ::testing::Values(ButtonCase{"TotalEqualToThePrice", GameSceneTest::Board({}), 1000, false},
                      ButtonCase{"OneAboveThePrice", GameSceneTest::Board({}), 1001, true},
                      ButtonCase{"FullBoard", FullBoard(), 1e6, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// While the store is open the buttons follow the gold and the board, without a purchase between.
TEST_F(StoreSceneTest, AnOpenStoresButtonsFollowTheGoldAndTheBoard) {
    SetRun(*_store, Board({}), 500, 3);
    GameScene game(*_store);
    game.Start();
    StepWithGold(game, 500);
    OpenStore(game);
    StepWithGold(game, 500);
    EXPECT_FALSE(BuyButton(game, 1).Interactable());

    StepWithGold(game, 2000);
    EXPECT_TRUE(BuyButton(game, 1).Interactable()) << "the gold grew past the price";
    EXPECT_FALSE(BuyButton(game, 2).Interactable()) << "level 2 costs more";
    EXPECT_EQ(PriceShown(game, 1), "1K");

    while (game.TheGame().HasFreeSpace()) {
        game.TheGame().AddPurchasedTree(0);
    }
    StepWithGold(game, 2000);
    EXPECT_FALSE(BuyButton(game, 1).Interactable()) << "the board filled up";
    EXPECT_FALSE(BuyButton(game, 3).Interactable()) << "a locked row stays off";
}

// The press itself still checks: a button that was on when pressed buys nothing when, by its
// release, the gold has fallen to the price or the board has filled. Nothing changes: no tree, no
// payment, no price change, no sound, no message.
struct Refusal {
    const char* Name;
    void (*ChangeBeforeTheRelease)(GameScene& game);
};

// GoogleTest finds this by the argument's type when it prints a parameter. Without it, a failure
// would show the struct's raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.Name;
}

// Adds a parameter to the shared scene fixture, which has none of its own.
class StoreRefusalTest : public StoreSceneTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StoreRefusalTest, APressRefusedAtItsReleaseBuysNothing) {
    SetRun(*_store, Board({}), 5000, 2);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    OpenStore(game);
    ASSERT_TRUE(BuyButton(game, 1).Interactable());

    const glm::vec2 centre = SceneWidgets::ScreenCentre(Child(Row(game, 1), "BuyButton"));
    game.Player().SendPress(centre);
    game.Step(1);
    ASSERT_TRUE(BuyButton(game, 1).Pressed());
    GetParam().ChangeBeforeTheRelease(game);
    const std::vector<int> boardBefore = game.Board();
    const double goldBefore = Gold::TotalGold();
    game.Player().SendRelease(centre);
    game.Step(1);

    EXPECT_TRUE(_log.ContainsText("Buy button calls set in the scene: 0")) << "the press was taken";
    EXPECT_EQ(game.Board(), boardBefore);
    EXPECT_EQ(S::PurchasePrices()[1], 1000);
    EXPECT_EQ(PriceShown(game, 1), "1K");
    EXPECT_GE(Gold::TotalGold(), goldBefore);
    EXPECT_FALSE(_log.ContainsText("Removing gold"));
    EXPECT_EQ(PurchaseSounds(game), 0);
    EXPECT_FALSE(BuyButton(game, 1).Interactable()) << "and the button has caught up";
}

INSTANTIATE_TEST_SUITE_P(Store, StoreRefusalTest,
                         ::testing::Values(Refusal{"TotalFellToThePrice",
                                                   [](GameScene&) { Gold::Instance().SetGold(1000); }},
                                           Refusal{"BoardFilledUp",
                                                   [](GameScene& game) {
                                                       while (game.TheGame().HasFreeSpace()) {
                                                           game.TheGame().AddPurchasedTree(0);
                                                       }
                                                   }}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The hand's state as the frame draws it: a component made after the store updates after it.
class HandProbe : public Platform::ComponentOf<HandProbe> {
public:
    // -1 for a frame in which the hand is hidden, else its width (its height checked equal).
    std::vector<int> Sizes;

protected:
    // Adds exactly one entry on each update, so an index into Sizes is a frame number. The hint
    // test checks that the two counts agree before relying on it.
    void OnUpdate() override {
        const Platform::Ui::Image& hand = *Store::Instance().Hand;
        if (!hand.GameObject().ActiveInHierarchy()) {
            Sizes.push_back(-1);
            return;
        }
        const glm::vec2 size = hand.GameObject().GetComponent<Platform::Ui::RectTransform>()->Size();
        EXPECT_EQ(size.x, size.y);
        Sizes.push_back(static_cast<int>(size.x));
    }
};

// The frames (counted from the first) in which the hand appears after being hidden.
std::vector<int> HintStarts(const std::vector<int>& sizes) {
    std::vector<int> starts;
    for (std::size_t frame = 0; frame < sizes.size(); ++frame) {
        // A start is a visible frame with a hidden one before it. Sizes of -1, -1, 100, 99, -1,
        // 100 give starts 2 and 5. A hand visible in frame 0 counts as well, and testing for 0
        // first keeps the index from going below zero.
        if (sizes[frame] != -1 && (frame == 0 || sizes[frame - 1] == -1)) {
            starts.push_back(static_cast<int>(frame));
        }
    }
    return starts;
}

// The frames (counted from the first) in which the hint is due: the first whose game time is past
// 25 s, then each past 25 s after the last, as the store keeps the time (a float).
std::vector<int> HintDueFrames(const std::vector<double>& times) {
    std::vector<int> due;
    double last = 0;
    for (std::size_t frame = 0; frame < times.size(); ++frame) {
        if (times[frame] - last > 25) {
            due.push_back(static_cast<int>(frame));
            last = static_cast<float>(times[frame]);
        }
    }
    return due;
}

struct HintCase {
    const char* Name;
    double Gold;
    // Level 1's price and every other level's.
    double LevelOnePrice;
    double OtherPrices;
    // The highest level merged: the rows below it are unlocked.
    int LastUnlocked;
    bool Shows;
    std::vector<int> Board = GameSceneTest::Board({});
};

void PrintTo(const HintCase& hint, std::ostream* out) {
    *out << hint.Name;
}

class StoreHintTest : public StoreSceneTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(StoreHintTest, TheHandShowsEveryTwentyFiveSecondsWhenATreeIsAffordable) {
    const HintCase& hint = GetParam();
    std::vector<double> prices(50, hint.OtherPrices);
    prices[0] = 100;
    prices[1] = hint.LevelOnePrice;
    SetRun(*_store, hint.Board, hint.Gold, hint.LastUnlocked, prices);
    GameScene game(*_store);
    game.Start();
    auto& probe = game.Scene().CreateObject("HandProbe").AddComponent<HandProbe>();
    const int frames = 30 * 80;
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        // The saplings that the countdown plants would earn gold: the total stays as the case has it.
        Gold::Instance().SetGold(hint.Gold);
        times.push_back(game.Scene().Time().GameTime());
        game.Step(1);
    }
    ASSERT_EQ(probe.Sizes.size(), static_cast<std::size_t>(frames));

    const std::vector<int> starts = HintStarts(probe.Sizes);
    if (!hint.Shows) {
        EXPECT_TRUE(starts.empty());
        return;
    }
    const std::vector<int> expected = HintDueFrames(times);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_GT(times[static_cast<std::size_t>(expected[0])], 25.0);
    EXPECT_LE(times[static_cast<std::size_t>(expected[0]) - 1], 25.0);
    EXPECT_EQ(starts, expected);

    // Three pulses of 100 down to 81, then 80 up to 99, one size a frame; hidden in the next frame.
    std::vector<int> pulse;
    for (int size = 100; size > 80; --size) {
        pulse.push_back(size);
    }
    for (int size = 80; size < 100; ++size) {
        pulse.push_back(size);
    }
    std::vector<int> run;
    for (int repeat = 0; repeat < 3; ++repeat) {
        run.insert(run.end(), pulse.begin(), pulse.end());
    }
    run.push_back(-1);
    for (int start : starts) {
        const std::vector<int> shown(probe.Sizes.begin() + start, probe.Sizes.begin() + start + 121);
        EXPECT_EQ(shown, run) << "the hint from frame " << start;
    }
}

TEST_F(StoreSceneTest, AHintCutShortByTheStoresDisablingLeavesNoHand) {
    SetRun(*_store, Board({}), 0, 2);
    GameScene game(*_store);
    game.Start();
    Store& store = *game.Scene().FindObjectOfType<Store>();
    Platform::GameObject& hand = store.Hand->GameObject();
    while (!hand.ActiveSelf() && game.Scene().Time().GameTime() < 30) {
        Gold::Instance().SetGold(2000);
        game.Step(1);
    }
    ASSERT_TRUE(hand.ActiveSelf());
    game.Step(10);
    store.SetEnabled(false);
    EXPECT_FALSE(hand.ActiveSelf());
    store.SetEnabled(true);
    game.Step(1);
    EXPECT_FALSE(hand.ActiveSelf()) << "the next hint is 25 s away";
}

// The hand points only where a press would buy: an unlocked row, more gold than its price, and a
// free slot; and never below a thousand gold.
INSTANTIATE_TEST_SUITE_P(
    Store, StoreHintTest,
    ::testing::Values(HintCase{"AnUnlockedLevelIsAffordable", 1500, 1000, 1e12, 2, true},
                      HintCase{"AThousandGoldAboveThePrice", 1000, 999, 1e12, 2, true},
                      HintCase{"GoldEqualToThePrice", 1000, 1000, 1e12, 2, false},
                      HintCase{"OnlyALockedLevelIsAffordable", 1500, 1e12, 1000, 2, false},
                      HintCase{"EveryRowLocked", 1e9, 1000, 1000, 0, false},
                      HintCase{"FullBoardWithPlentyOfGold", 1e12, 1000, 1000, 25, false, FullBoard()},
                      HintCase{"BelowAThousandGoldNever", 999.99, 500, 500, 25, false},
                      HintCase{"NothingAffordable", 5000, 1e9, 1e9, 25, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The timer moves on whether or not the hand shows: gold that becomes enough just after a silent
// look waits for the next look, 25 s after it.
TEST_F(StoreSceneTest, GoldThatBecomesEnoughMidPeriodWaitsForTheNextLook) {
    SetRun(*_store, Board({}), 0, 2);
    GameScene game(*_store);
    game.Start();
    auto& probe = game.Scene().CreateObject("HandProbe").AddComponent<HandProbe>();
    std::vector<double> times;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        times.push_back(game.Scene().Time().GameTime());
        StepWithGold(game, times.back() < 30 ? 0 : 5000);
    }
    const std::vector<int> due = HintDueFrames(times);
    ASSERT_EQ(due.size(), 2u);
    ASSERT_LT(times[static_cast<std::size_t>(due[0])], 30.0) << "the first look finds nothing to buy";
    EXPECT_EQ(HintStarts(probe.Sizes), std::vector<int>{due[1]});
    EXPECT_GT(times[static_cast<std::size_t>(due[1])], 50.0);
}

TEST_F(StoreSceneTest, TheStoreOpensWithItsButtonAndClosesWithItsControlOrTheBackKey) {
    SetRun(*_store, Board({}), 0, 0);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    // The button's calls, set in the template, open the panel and tell the ads of the opening.
    const int openingsBefore = AdsManager::NumTimesStoreOpened();
    OpenStore(game);
    // Compared with the reading before the click rather than with 1, so the test does not depend
    // on where the counter stood.
    EXPECT_EQ(AdsManager::NumTimesStoreOpened(), openingsBefore + 1);
    SceneWidgets::Click(game, Named(game, "StoreCloseButton"));
    EXPECT_FALSE(StoreShown(game));

    OpenStore(game);
    SceneWidgets::PressKey(game, Platform::Key::Back);
    EXPECT_FALSE(StoreShown(game));
    // With nothing open, the key does nothing, and the store opens again as before.
    SceneWidgets::PressKey(game, Platform::Key::Back);
    OpenStore(game);
    EXPECT_TRUE(StoreShown(game));
}

TEST_F(StoreSceneTest, OneBackPressClosesOnlyThePanelOnTop) {
    SetRun(*_store, Board({}), 0, 0);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    OpenStore(game);
    // Puts a card on top of the open store, which gives the back key two panels to choose from.
    Discover::Instance().ShowDiscoverCard(3);
    game.Step(1);
    Platform::GameObject& card = *game.TheDiscover().DiscoverPanel;
    ASSERT_TRUE(card.ActiveInHierarchy());

    SceneWidgets::PressKey(game, Platform::Key::Back);
    EXPECT_FALSE(card.ActiveInHierarchy());
    // If both panels answered the same press, the store would be gone here as well.
    EXPECT_TRUE(StoreShown(game));
    SceneWidgets::PressKey(game, Platform::Key::Back);
    EXPECT_FALSE(StoreShown(game));
}

// The same key with the store closed: the card must answer it by itself.
TEST_F(StoreSceneTest, TheBackKeyClosesTheNewTreeCard) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    Discover::Instance().ShowDiscoverCard(1);
    game.Step(1);
    ASSERT_TRUE(game.TheDiscover().DiscoverPanel->ActiveInHierarchy());
    SceneWidgets::PressKey(game, Platform::Key::Back);
    EXPECT_FALSE(game.TheDiscover().DiscoverPanel->ActiveInHierarchy());
}

} // namespace

namespace {

// Every label of the store fits its rect in each of the eight languages, measured with the font's
// real metrics: the button, the title, the close control, each row's name and buy label, and the
// widest prices the rows can show.
class StoreLabelsTest : public StoreSceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The translator's state outlives a single test, so it is reset on both sides; otherwise one
    // language could leak into the next case or into other tests.
    StoreLabelsTest() { Translator::ResetForTests(); }
    ~StoreLabelsTest() override { Translator::ResetForTests(); }
};

// Checks width and height separately, and names the text and its object in the message, since one
// test measures dozens of labels.
void ExpectFits(Platform::Ui::Text& text) {
    const glm::vec2 needed = text.PreferredSize();
    const Platform::Ui::Rect rect = text.GameObject().GetComponent<Platform::Ui::RectTransform>()->Rect();
    EXPECT_LE(needed.x, rect.Width()) << '"' << text.String() << "\" on " << text.GameObject().Name();
    EXPECT_LE(needed.y, rect.Height()) << '"' << text.String() << "\" on " << text.GameObject().Name();
}

TEST_P(StoreLabelsTest, EveryLabelFitsItsRect) {
    SetRun(*_store, Board({}), 0, 0);
    GameScene game(*_store);
    // Set before Start, so that the labels are already made in this language.
    game.Player().Device().SetSystemLanguage(GetParam());
    game.Start();
    game.Step(1);
    OpenStore(game);

    Platform::GameObject& store = game.Scene().FindObjectOfType<Store>()->GameObject();
    std::vector<Platform::Ui::Text*> texts;
    store.GetComponentsInChildren(texts, true);
    // At least 78 texts: three of the store itself and three in each of the 25 rows. A search that
    // found too few would otherwise pass without measuring them.
    ASSERT_GE(texts.size(), 3u + 25u * 3u);
    for (Platform::Ui::Text* text : texts) {
        ExpectFits(*text);
    }
    // A title that still reads as its own key would mean that no translation was found for it.
    EXPECT_NE(Child(store, "StoreCanvas/StorePanel/StoreFace/StoreTitle")
                  .GetComponent<Platform::Ui::Text>()
                  ->String(),
              "store_title");
    if (std::string(GetParam()) != "en") {
        EXPECT_NE(RowText(game, 25, "TreeName"), "World Tree")
            << "the rows show the catalogue's translated names";
    }

    // Prices: two decimals before any magnitude character the game writes.
    Platform::Ui::Text& price = *Child(Row(game, 1), "PriceText").GetComponent<Platform::Ui::Text>();
    // Leaves out the first two characters of the suffix list and tries each of the others behind
    // 999.99. The label is overwritten directly, because no run of the game would show all of
    // these prices at once.
    for (char suffix : Gold::SuffixStr.substr(2)) {
        price.SetString(std::string("999.99") + suffix);
        ExpectFits(price);
    }
    price.SetString("999.99");
    ExpectFits(price);
    price.SetString("!!!");
    ExpectFits(price);
}

// The language code also serves as the end of each test's name, so a failure tells at once which
// translation is too long.
INSTANTIATE_TEST_SUITE_P(Store, StoreLabelsTest,
                         ::testing::Values("en", "tr", "de", "fr", "es", "it", "nl", "pl"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
