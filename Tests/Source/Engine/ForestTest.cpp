/*
 * Exercises the board of 25 slots: planting trees, moving, merging and swapping them, and
 * replacing or exporting the levels as an array. The usual path is to set the board with
 * SetTreeData or CreateTutorialTrees, act on it, then compare levels, tree pointers, recorded
 * events and log lines. The fixture keeps a headless scene with save data and a discovery card,
 * because a merge works with both. Where exact log entries count after a setup that logs, the
 * LogCapture is constructed only after that setup.
 */
#include "Source/Engine/Forest.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Action/GameData.h"
#include "Source/Single/Discover.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Platform::LogLevel;

// The scene's clock starts here. The spawn test expects this very number as the new tree's name,
// so the clock must not advance on its own.
constexpr std::int64_t StartTicks = 638700000000000000;

struct SlotLevel {
    int Slot;
    int Level;
};

// Slots not listed hold -1, the mark of an empty slot: Board({{8, 0}, {13, 0}}) is 0 at slots 8
// and 13 and -1 at the other 23. The order of the pairs does not matter. The slot is not checked
// here, so it must be 0..24.
Forest::LevelArray Board(std::initializer_list<SlotLevel> trees) {
    Forest::LevelArray levels;
    levels.fill(-1);
    for (const SlotLevel& tree : trees) {
        levels[static_cast<std::size_t>(tree.Slot)] = tree.Level;
    }
    return levels;
}

Forest::LevelArray FullBoard(int level) {
    Forest::LevelArray levels;
    levels.fill(level);
    return levels;
}

// Filled inside the move event. Read after MoveTree has returned, the same values could not tell
// whether they were set before or after the event.
struct MoveRecord {
    int From;
    int To;
    // What the forest's callees had done when the event ran.
    int CardLevel;
    int RecordedLevel;
    // A copy, since GetTreeData hands out one array that it reuses, and a reference would show
    // later boards.
    Forest::LevelArray Board;
};

// A forest in a headless scene that holds the save data and the discovery card, with its events
// recorded.
class ForestTest : public ::testing::Test {
protected:
    // The store has to exist before Options takes its pointer, which the order of the member
    // declarations ensures. The listeners do nothing but append, so an empty added or moves proves
    // that no such event was raised.
    ForestTest() : store(Platform::PreferenceStore::OpenInMemory()), player(Options(store.get())) {
        gameData = &player.Scene().CreateObject("GameData").AddComponent<GameData>();
        discover = &player.Scene().CreateObject("Discover").AddComponent<Discover>();
        forest = std::make_unique<Forest>(player.Scene());
        forest->TreeAddEvent.AddListener([this](int index) { added.push_back(index); });
        forest->TreeMoveEvent.AddListener([this](int from, int to) {
            moves.push_back({from, to, discover->LastShownLevel(), gameData->GetLastUnlockedTree(),
                             forest->GetTreeData()});
        });
    }

    // The fixed seed and time make random slots and names taken from the clock repeatable. Without
    // a store the result serves for a second player beside the fixture's own.
    static Platform::HeadlessOptions Options(Platform::PreferenceStore* store = nullptr) {
        Platform::HeadlessOptions options;
        options.Preferences = store;
        options.Seed = 1234;
        options.LocalTimeTicks = StartTicks;
        return options;
    }

    // Returns a copy, so a result that is kept does not follow later changes of the board.
    Forest::LevelArray Levels() { return forest->GetTreeData(); }
    // Null for an empty slot. The forest keeps ownership; tests compare these pointers to tell a
    // tree that moved from one that was made anew.
    const Tree* TreeAt(int slot) const { return forest->TreeArr()[static_cast<std::size_t>(slot)].get(); }

    // Declared before player: members are destroyed in reverse order, so the store outlives the
    // player that holds a raw pointer to it.
    std::unique_ptr<Platform::PreferenceStore> store;
    Platform::HeadlessPlayer player;
    GameData* gameData = nullptr;
    Discover* discover = nullptr;
    std::unique_ptr<Forest> forest;
    std::vector<int> added;
    std::vector<MoveRecord> moves;
};

// Only the range of the free slot is checked, because which one comes out depends on the random
// generator.
TEST_F(ForestTest, NewForestIsEmpty) {
    EXPECT_EQ(forest->NumTrees(), 0);
    EXPECT_EQ(Levels(), FullBoard(-1));
    EXPECT_FALSE(forest->FindMergableTrees().has_value());
    const int free = forest->GetRandFreeLocation();
    EXPECT_GE(free, 0);
    EXPECT_LT(free, 25);
    for (const auto& tree : forest->TreeArr()) {
        EXPECT_EQ(tree, nullptr);
    }
}

TEST_F(ForestTest, TutorialTreesGoToSlotsEightAndThirteenInThatOrder) {
    Platform::LogCapture log;
    forest->CreateTutorialTrees();
    EXPECT_EQ(Levels(), Board({{8, 0}, {13, 0}}));
    EXPECT_EQ(forest->NumTrees(), 2);
    EXPECT_EQ(added, (std::vector<int>{8, 13}));
    EXPECT_EQ(TreeAt(8)->Name(), "tut_1");
    EXPECT_EQ(TreeAt(13)->Name(), "tut_2");
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].Level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].Text, "Adding new tree at pos: 8 with level: 0");
    EXPECT_EQ(log.Entries()[1].Text, "Adding new tree at pos: 13 with level: 0");
    EXPECT_EQ(forest->FindMergableTrees(), (std::array<int, 2>{8, 13}));
}

// The round with 13 taken is the telling one: slot 8 is free, yet it must stay empty and raise no
// event. A forest that planted slot 8 before looking at 13 would fail here.
TEST_F(ForestTest, TutorialTreesOnATakenSlotRaiseAndPlantNothing) {
    for (const int taken : {8, 13}) {
        forest->SetTreeData(Board({{taken, 4}}));
        try {
            forest->CreateTutorialTrees();
            // Without this line a call that throws nothing would pass unnoticed.
            ADD_FAILURE() << "no error with slot " << taken << " taken";
        } catch (const Platform::GameError& error) {
            EXPECT_STREQ(error.what(), "Forest position is occuppied");
        }
        EXPECT_EQ(Levels(), Board({{taken, 4}}));
        EXPECT_EQ(forest->NumTrees(), 1);
    }
    EXPECT_TRUE(added.empty());
}

TEST_F(ForestTest, MergeOfTwoLevelZeroTreesMakesALevelOneTreeInTheTargetSlot) {
    forest->CreateTutorialTrees();
    // Kept for comparison only. After the merge this tree may be gone, so the pointer must not be
    // followed.
    const Tree* target = TreeAt(13);
    Platform::LogCapture log;
    forest->MoveTree(8, 13);

    EXPECT_EQ(Levels(), Board({{13, 1}}));
    EXPECT_EQ(forest->NumTrees(), 1);
    EXPECT_NE(TreeAt(13), target) << "a merge makes a new tree";
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].From, 8);
    EXPECT_EQ(moves[0].To, 13);
    // The card was shown and the level recorded before the event, on the changed board.
    EXPECT_EQ(moves[0].CardLevel, 1);
    EXPECT_EQ(moves[0].RecordedLevel, 1);
    EXPECT_EQ(moves[0].Board, Board({{13, 1}}));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].Level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].Text, "Moving tree from index: 8 to index: 13");
    EXPECT_EQ(log.Entries()[1].Level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[1].Text, "Merging trees");
}

TEST_F(ForestTest, MergeNamesTheNewTreeWithARandomFractionOfUpToTenDecimals) {
    // Matches an empty name, "1", or a point with one to ten digits of which the last is not 0:
    // ".25" fits, "0.25" and ".250" do not. The empty name and "1" are for fractions that round to
    // 0 or to 1.
    const std::regex fraction(R"(^(|1|\.\d{0,9}[1-9])$)");
    for (int i = 0; i < 50; ++i) {
        // Set anew in each round, as the merge empties slot 0 and leaves level 3 in slot 1.
        forest->SetTreeData(Board({{0, 2}, {1, 2}}));
        forest->MoveTree(0, 1);
        EXPECT_TRUE(std::regex_match(TreeAt(1)->Name(), fraction)) << TreeAt(1)->Name();
    }
}

// The card needs a level above the recorded one, not equal to it: 4 and 4 make 5, which is already
// recorded, so LastShownLevel stays at -1. Both moves still raise their event.
TEST_F(ForestTest, MergeBelowTheRecordedLevelShowsNoCardAndRecordsNothing) {
    gameData->SetLastUnlockedTree(5);
    forest->SetTreeData(Board({{0, 3}, {1, 3}, {2, 4}, {3, 4}}));
    forest->MoveTree(0, 1); // to level 4
    forest->MoveTree(2, 3); // to level 5, the recorded one
    EXPECT_EQ(discover->LastShownLevel(), -1);
    EXPECT_EQ(gameData->GetLastUnlockedTree(), 5);
    EXPECT_EQ(Levels(), Board({{1, 4}, {3, 5}}));
    EXPECT_EQ(moves.size(), 2u);
}

// The other side of that limit: 5 and 5 make 6, one above the record. Dropping from 24 to 20 also
// shows that the new tree lands in the target slot, not in the later one.
TEST_F(ForestTest, MergeAboveTheRecordedLevelShowsItsCard) {
    gameData->SetLastUnlockedTree(5);
    forest->SetTreeData(Board({{20, 5}, {24, 5}}));
    forest->MoveTree(24, 20);
    EXPECT_EQ(discover->LastShownLevel(), 6);
    EXPECT_EQ(gameData->GetLastUnlockedTree(), 6);
    EXPECT_EQ(Levels(), Board({{20, 6}}));
}

// A tree compared with itself has equal levels and would look like a pair to merge, so equal
// indices need a case of their own. The same pointer and level 7 afterwards show that nothing was
// merged.
TEST_F(ForestTest, DropOnItsOwnSlotWarnsAndStillRaisesTheEvent) {
    forest->SetTreeData(Board({{3, 7}}));
    const Tree* tree = TreeAt(3);
    Platform::LogCapture log;
    forest->MoveTree(3, 3);
    EXPECT_EQ(TreeAt(3), tree);
    EXPECT_EQ(Levels(), Board({{3, 7}}));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].From, 3);
    EXPECT_EQ(moves[0].To, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Same indices!"));
    EXPECT_EQ(discover->LastShownLevel(), -1);
}

// The drop is logged before the source slot is looked at, hence two entries although nothing
// moves.
TEST_F(ForestTest, DropFromAnEmptySlotChangesNothingAndRaisesNothing) {
    forest->SetTreeData(Board({{7, 1}}));
    Platform::LogCapture log;
    forest->MoveTree(2, 7);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(Levels(), Board({{7, 1}}));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].Text, "Moving tree from index: 2 to index: 7");
    EXPECT_EQ(log.Entries()[1].Level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[1].Text, "No tree at index: 2");
}

TEST_F(ForestTest, DropOnAnEmptySlotMovesTheSameTree) {
    forest->SetTreeData(Board({{0, 9}}));
    const Tree* tree = TreeAt(0);
    Platform::LogCapture log;
    forest->MoveTree(0, 24);
    EXPECT_EQ(TreeAt(24), tree);
    EXPECT_EQ(TreeAt(0), nullptr);
    EXPECT_EQ(forest->NumTrees(), 1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].Board, Board({{24, 9}}));
    EXPECT_EQ(log.Entries().size(), 1u) << "a plain move logs only the drop";
}

// 25 is the highest level, so a merge would need a level 26 that no tree can have. The pair
// changes places instead, but "Merging trees" is logged all the same. The count of 3 shows that no
// tree was used up.
TEST_F(ForestTest, TwoTreesOfTheHighestLevelSwapInsteadOfMerging) {
    forest->SetTreeData(Board({{4, 25}, {9, 25}, {10, 1}}));
    const Tree* first = TreeAt(4);
    const Tree* second = TreeAt(9);
    Platform::LogCapture log;
    forest->MoveTree(4, 9);
    EXPECT_EQ(TreeAt(4), second);
    EXPECT_EQ(TreeAt(9), first);
    EXPECT_EQ(forest->NumTrees(), 3);
    EXPECT_EQ(discover->LastShownLevel(), -1);
    EXPECT_EQ(gameData->GetLastUnlockedTree(), 0);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].From, 4);
    EXPECT_EQ(moves[0].To, 9);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[1].Text, "Merging trees");
}

// Both pointers survive and trade slots, so a swap makes no new trees. Unlike the swap of two
// highest trees, this one logs a warning and no merge line.
TEST_F(ForestTest, TreesOfDifferentLevelsSwap) {
    forest->SetTreeData(Board({{11, 4}, {12, 6}}));
    const Tree* four = TreeAt(11);
    const Tree* six = TreeAt(12);
    Platform::LogCapture log;
    forest->MoveTree(11, 12);
    EXPECT_EQ(TreeAt(11), six);
    EXPECT_EQ(TreeAt(12), four);
    EXPECT_EQ(forest->NumTrees(), 2);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].Board, Board({{11, 6}, {12, 4}}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Swapping trees"));
    EXPECT_FALSE(log.ContainsText("Merging trees"));
}

// One step off each end: 25 as the target and -1 as the source. The other slot of each drop holds
// a tree, so only the bad index can be the reason for the refusal.
TEST_F(ForestTest, DropWithASlotOffTheBoardIsRefused) {
    forest->SetTreeData(Board({{0, 1}, {24, 1}}));
    Platform::LogCapture log;
    forest->MoveTree(0, 25);
    forest->MoveTree(-1, 24);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(Levels(), Board({{0, 1}, {24, 1}}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

// Needs a scene of its own, because the fixture's has save data. The error must leave both trees
// in place and raise no event, so a caller that catches it still has a whole board.
TEST_F(ForestTest, MergeWithoutSaveDataInTheSceneRaisesAndLeavesTheBoard) {
    Platform::HeadlessPlayer bare(Options());
    Forest lonely(bare.Scene());
    lonely.SetTreeData(Board({{0, 0}, {1, 0}}));
    int events = 0;
    lonely.TreeMoveEvent.AddListener([&events](int, int) { ++events; });
    EXPECT_THROW(lonely.MoveTree(0, 1), Platform::GameError);
    EXPECT_EQ(lonely.GetTreeData(), Board({{0, 0}, {1, 0}}));
    EXPECT_EQ(lonely.NumTrees(), 2);
    EXPECT_EQ(events, 0);
}

TEST_F(ForestTest, FullBoardPlantsNothing) {
    forest->SetTreeData(FullBoard(2));
    Platform::LogCapture log;
    // -1 means that no slot is free. This query logs nothing itself: the two lines counted below
    // come from the two planting calls, one each.
    EXPECT_EQ(forest->GetRandFreeLocation(), -1);
    forest->CreateNewTreeAtRandomLocation();
    forest->AddPurchasedTree(3);
    EXPECT_EQ(log.CountText("No free locations"), 2u);
    EXPECT_EQ(log.Count(LogLevel::Info), 2u);
    EXPECT_EQ(Levels(), FullBoard(2));
    EXPECT_EQ(forest->NumTrees(), 25);
    EXPECT_TRUE(added.empty());
}

// If both slots are equally likely, 200 draws miss one of them with a chance of 2 in 2^200, so the
// loop is long enough to expect both.
TEST_F(ForestTest, RandomFreeLocationIsOnlyEverAFreeSlot) {
    Forest::LevelArray levels = FullBoard(0);
    levels[3] = -1;
    levels[17] = -1;
    forest->SetTreeData(levels);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(forest->GetRandFreeLocation());
    }
    EXPECT_EQ(seen, (std::set<int>{3, 17}));
}

// With even odds, 2000 draws leave some slot of the 25 unseen with a chance far below one in a
// billion. Checking 0 and 24 catches a range that is one short at either end.
TEST_F(ForestTest, RandomFreeLocationOfAnEmptyBoardReachesEverySlot) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(forest->GetRandFreeLocation());
    }
    EXPECT_EQ(seen.size(), 25u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 24);
}

TEST_F(ForestTest, SpawnedTreeIsALevelZeroTreeNamedByTheLocalTime) {
    Platform::LogCapture log;
    forest->CreateNewTreeAtRandomLocation();
    ASSERT_EQ(added.size(), 1u);
    // The slot is random, so the event is what tells where the tree went.
    const int slot = added[0];
    EXPECT_EQ(Levels(), Board({{slot, 0}}));
    EXPECT_EQ(forest->NumTrees(), 1);
    EXPECT_EQ(TreeAt(slot)->Name(), std::to_string(player.Scene().Clock().NowTicks()));
    EXPECT_EQ(TreeAt(slot)->Name(), std::to_string(StartTicks));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Adding new tree at pos: " + std::to_string(slot) + " with level: 0"));
}

TEST_F(ForestTest, PurchasedTreeHasItsLevelAndARandomIntegerName) {
    // Allows no sign and no leading zeros, and at most ten digits, which std::stoll can hold. The
    // match is asserted first because std::stoll throws on text that is not a number.
    const std::regex integer(R"(^(0|[1-9]\d{0,9})$)");
    for (int i = 0; i < 20; ++i) {
        forest->AddPurchasedTree(7);
        const int slot = added.back();
        EXPECT_EQ(TreeAt(slot)->Level(), 7);
        const std::string& name = TreeAt(slot)->Name();
        ASSERT_TRUE(std::regex_match(name, integer)) << name;
        EXPECT_LE(std::stoll(name), 2147483646LL);
    }
    EXPECT_EQ(forest->NumTrees(), 20);
    EXPECT_EQ(std::set<int>(added.begin(), added.end()).size(), 20u) << "each tree in a slot of its own";
}

// 26 and -1 lie just outside the levels 0..25; -1 marks an empty slot on a board but cannot be
// bought. The purchase of 25 shows that the upper limit itself is allowed.
TEST_F(ForestTest, PurchaseOfALevelThatNoTreeHasIsRefused) {
    Platform::LogCapture log;
    forest->AddPurchasedTree(26);
    forest->AddPurchasedTree(-1);
    EXPECT_EQ(forest->NumTrees(), 0);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    forest->AddPurchasedTree(25);
    EXPECT_EQ(forest->NumTrees(), 1);
}

TEST_F(ForestTest, SetTreeDataReplacesTheBoardWithoutEvents) {
    forest->CreateTutorialTrees();
    // Drops the two events of the tutorial trees, so that anything in added afterwards would come
    // from SetTreeData.
    added.clear();
    forest->SetTreeData(Board({{5, 2}}));
    EXPECT_EQ(Levels(), Board({{5, 2}}));
    EXPECT_EQ(forest->NumTrees(), 1);
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(moves.empty());
    // Trees set this way have names of at most six decimals, where a merge gives up to ten.
    const std::regex fraction(R"(^(|1|\.\d{0,5}[1-9])$)");
    EXPECT_TRUE(std::regex_match(TreeAt(5)->Name(), fraction)) << TreeAt(5)->Name();

    const Forest::LevelArray mixed = Board({{0, 0}, {6, 25}, {12, 13}, {24, 1}});
    forest->SetTreeData(mixed);
    EXPECT_EQ(Levels(), mixed);
    EXPECT_EQ(forest->NumTrees(), 4);
}

// PlayerData keeps its levels in a vector, so the board has to load from one as well as from its
// own array type.
TEST_F(ForestTest, SetTreeDataTakesAnyContiguousLevels) {
    const Forest::LevelArray levels = Board({{1, 3}});
    const std::vector<int> saved(levels.begin(), levels.end());
    forest->SetTreeData(saved);
    EXPECT_EQ(Levels(), Board({{1, 3}}));
}

// One too few, one too many and none at all: each is refused as a whole with one warning, and the
// old board stays instead of being partly overwritten.
TEST_F(ForestTest, SetTreeDataRefusesAnArrayOfAnotherLength) {
    forest->SetTreeData(Board({{2, 2}}));
    Platform::LogCapture log;
    forest->SetTreeData(std::vector<int>(24, 1));
    forest->SetTreeData(std::vector<int>(26, 1));
    forest->SetTreeData(std::vector<int>{});
    EXPECT_EQ(Levels(), Board({{2, 2}}));
    EXPECT_EQ(forest->NumTrees(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

// Here only the slot with the bad level is given up, not the whole array. The 22 slots at -1 cause
// no warning, so the count of 2 belongs to levels 26 and -2.
TEST_F(ForestTest, SetTreeDataLeavesSlotsWithImpossibleLevelsEmpty) {
    Forest::LevelArray levels = Board({{0, 26}, {1, -2}, {2, 25}});
    Platform::LogCapture log;
    forest->SetTreeData(levels);
    EXPECT_EQ(Levels(), Board({{2, 25}}));
    EXPECT_EQ(forest->NumTrees(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(ForestTest, GetTreeDataHandsOutTheSameScratchArray) {
    const Forest::LevelArray* first = &forest->GetTreeData();
    forest->SetTreeData(Board({{9, 9}}));
    // This second call also refreshes the array, so it has to come before first is read again. A
    // caller that needs the earlier levels must copy them.
    EXPECT_EQ(&forest->GetTreeData(), first);
    EXPECT_EQ(*first, Board({{9, 9}}));
}

struct MergablePairCase {
    Forest::LevelArray Levels;
    std::optional<std::array<int, 2>> Expected;
};

// The pair is the one whose second tree comes first in slot order. In the first case level 1
// repeats at slot 3, before level 3 does at slot 4, so the answer is {1, 3} and not {0, 4}.
TEST_F(ForestTest, FindMergableTreesGivesTheFirstRepeatedLevelInSlotOrder) {
    const MergablePairCase cases[] = {
        {Board({{0, 3}, {1, 1}, {2, 2}, {3, 1}, {4, 3}}), std::array<int, 2>{1, 3}},
        {Board({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), std::nullopt},
        {Board({{24, 25}, {0, 25}}), std::array<int, 2>{0, 24}},
        {Board({{5, 4}, {9, 6}, {10, 6}, {20, 4}}), std::array<int, 2>{9, 10}},
        {Board({}), std::nullopt},
    };
    for (const MergablePairCase& c : cases) {
        forest->SetTreeData(c.Levels);
        EXPECT_EQ(forest->FindMergableTrees(), c.Expected);
    }
}

// The second argument is the slot to leave out, normally the tree's own; -1 leaves out none, so
// the level 2 tree in slot 4 is listed.
TEST_F(ForestTest, FindMergablesListsOtherSlotsOfTheLevelInSlotOrder) {
    forest->SetTreeData(Board({{3, 1}, {10, 1}, {12, 1}, {4, 2}}));
    EXPECT_EQ(forest->FindMergables(1, 3), (std::vector<int>{10, 12}));
    EXPECT_EQ(forest->FindMergables(1, 12), (std::vector<int>{3, 10}));
    EXPECT_EQ(forest->FindMergables(2, 4), std::vector<int>{});
    EXPECT_EQ(forest->FindMergables(2, -1), std::vector<int>{4});

    forest->SetTreeData(Board({{3, 1}}));
    // Held by reference on purpose: the next call reuses the same vector, so a result lasts only
    // until then unless it is copied.
    const std::vector<int>& list = forest->FindMergables(1, 3);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(&forest->FindMergables(5, 0), &list) << "the scratch list is handed out itself";
}

// A listener may read the forest at once: by the time the event is raised, the count and the slot
// already include the new tree.
TEST_F(ForestTest, ListenersSeeTheModelAlreadyChanged) {
    int seenTrees = -1;
    forest->TreeAddEvent.AddListener([this, &seenTrees](int index) {
        seenTrees = forest->NumTrees();
        EXPECT_NE(TreeAt(index), nullptr);
    });
    forest->AddPurchasedTree(2);
    EXPECT_EQ(seenTrees, 1);
}

} // namespace
