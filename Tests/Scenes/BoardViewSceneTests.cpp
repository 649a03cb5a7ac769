#include "Platform/Audio/PlayRecord.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Input/PointerDispatcher.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/MeshRenderer.h"
#include "Source/Action/Game.h"
#include "Source/Action/Helper.h"
#include "Source/Action/ParticleEffects.h"
#include "Source/Action/TreeData.h"
#include "Source/Action/Tutorial.h"
#include "Source/Action/View.h"
#include "Source/Comps/GoldComp.h"
#include "Source/Comps/InputComp.h"
#include "Source/Comps/TreeComp.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/Discover.h"
#include "Source/Single/MergablesLights.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using Platform::LogLevel;
using ::testing::AnyOf;
using ::testing::Eq;

namespace {

// Where idle pooled objects are parked. The tests compare it with exact equality, so it has to
// match the view's parking position to the last bit.
const glm::vec3 AwayPos(-999.0f, -999.0f, -999.0f);

// Pads with a leading zero, so 8 gives "08" and 24 gives "24", as the names of the board's scene
// objects need.
std::string TwoDigits(int slot) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", slot);
    return text;
}

} // namespace

// The main scene with a saved board and the first-run lesson's two level-0 trees on slots 8 and 13:
// nothing is planted while the lesson runs, so every change of the board comes from the drags.
class BoardViewSceneTest : public GameSceneTest {
protected:
    // The record has to be in the store before the scene is built from that store. One frame is
    // stepped after Start, so tests begin on a scene that has already run. The returned reference
    // lives as long as _scene holds this scene.
    GameScene& Open(const std::vector<int>& saved) {
        _store->SetString(C::KeyPD, Record(saved, 0, 0).ToJson());
        _scene = std::make_unique<GameScene>(*_store);
        _scene->Start();
        _scene->Step(1);
        return *_scene;
    }

    // The saved board with the lesson's trees beside it.
    static std::vector<int> WithLesson(std::vector<int> board) {
        // The board was taken by value, so the caller's vector, such as a case's Expected, stays
        // unchanged. Whatever it held on these two slots is overwritten, and it must have at least
        // 14 entries.
        board[8] = 0;
        board[13] = 0;
        return board;
    }

    View& TheView() { return _scene->TheView(); }
    // Gives null for an empty slot, so callers either check the result or use slots they know to
    // be filled.
    TreeComp* At(int slot) { return TheView().TreeObjAt(slot); }

    // Projects with the camera the dispatcher picks through, so a pointer event sent to the result
    // lands on the given world point, up to rounding. The depth of the projected point is dropped.
    glm::vec2 ScreenOf(const glm::vec3& world) {
        const Platform::Camera* camera = Platform::PointerDispatcher::PickingCamera(_scene->Scene());
        const glm::vec3 point = camera->WorldToScreenPoint(world);
        return {point.x, point.y};
    }

    // Presses on the tree of `from`, slides the pointer over `moves` frames to `to`, holds it there.
    void PickUpAndSlide(int from, const glm::vec3& to, int moves = 10) {
        // Both ends are projected before the press, and the path between them is interpolated in
        // screen space, not in the world.
        const glm::vec2 start = ScreenOf(S::IndexToPosition(from));
        const glm::vec2 end = ScreenOf(to);
        _scene->Player().SendPress(start);
        _scene->Step(1);
        for (int step = 1; step <= moves; ++step) {
            // The cast keeps the division in floating point; integers would give 0 until the last
            // step. With moves = 4 the pointer stands at 0.25, 0.5, 0.75 and 1 of the way, one
            // frame each. The button stays down afterwards, so a test can look at the state in
            // mid-drag before it calls Release.
            _scene->Player().SendMove(start + (end - start) * (static_cast<float>(step) / moves));
            _scene->Step(1);
        }
    }

    // Sends the release at the projected point and steps the frame that handles it, so the drop
    // has been resolved when this returns.
    void Release(const glm::vec3& at) {
        _scene->Player().SendRelease(ScreenOf(at));
        _scene->Step(1);
    }

    void Drag(int from, const glm::vec3& to, int moves = 10) {
        PickUpAndSlide(from, to, moves);
        Release(to);
    }

    void Drag(int from, int to) { Drag(from, S::IndexToPosition(to)); }

    // Slot 8 is looked up as "Board/TreePositions/TreePos08/TreeCollObj08". A missing object
    // throws with its path, so a renamed scene node shows up as a readable failure rather than a
    // null dereference.
    Platform::MeshRenderer& Highlight(int slot) {
        const std::string path =
            "Board/TreePositions/TreePos" + TwoDigits(slot) + "/TreeCollObj" + TwoDigits(slot);
        Platform::GameObject* object = _scene->Scene().Find(path);
        if (object == nullptr) {
            throw std::logic_error("no highlight at " + path);
        }
        return *object->GetComponent<Platform::MeshRenderer>();
    }

    // Collects in ascending slot order, so the tests can compare the result with a plain list such
    // as {2, 7, 24}.
    std::vector<int> ShownHighlights() {
        std::vector<int> shown;
        for (int slot = 0; slot < 25; ++slot) {
            if (Highlight(slot).Shown()) {
                shown.push_back(slot);
            }
        }
        return shown;
    }

    // Asks the lights' own record of what is lit, again in ascending order. These are the lights
    // for possible merge targets, separate from the contact highlights.
    std::vector<int> LitSlots() {
        std::vector<int> lit;
        for (int slot = 0; slot < 25; ++slot) {
            if (MergablesLights::Instance().IsLit(slot)) {
                lit.push_back(slot);
            }
        }
        return lit;
    }

    // The plays of the manager's own source, where the merge chime sounds.
    std::size_t MergeChimes() {
        // Source and clip must both match, so other clips from the same source, or the same clip
        // from another source, are not counted.
        std::size_t chimes = 0;
        for (const Platform::PlayRecord& play : _scene->Player().Host().HeadlessAudio().Plays()) {
            if (play.Source == "AudioManager" && play.Clip == "Sounds/Merge") {
                ++chimes;
            }
        }
        return chimes;
    }

    // Returns the index of the first log entry containing the text, or the number of entries if
    // there is none. A missing line thus ranks behind each logged one, and a "less than" check
    // fails when the line expected first was never logged.
    std::size_t FirstLineWith(std::string_view text) const {
        const auto& entries = _log.Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].Text.find(text) != std::string::npos) {
                return i;
            }
        }
        return entries.size();
    }

    // The collider's current radius tells whether a tree is at rest or being dragged, since the
    // two states use different radii.
    static float PickRadius(const TreeComp& treeObj) {
        return treeObj.GameObject().GetComponent<Platform::SphereCollider>()->Radius();
    }

    // Every object on its slot's board position.
    void ExpectObjectsOnTheirSlots() {
        // Empty slots are skipped, so this checks the placement of existing objects, not which
        // slots are filled; the board comparisons do that. The checks are non-fatal and print the
        // slot, so one run reports each misplaced object.
        for (int slot = 0; slot < 25; ++slot) {
            if (const TreeComp* treeObj = At(slot)) {
                EXPECT_TRUE(S::SamePos(treeObj->GameObject().Position(), S::IndexToPosition(slot))) << slot;
                EXPECT_TRUE(treeObj->GameObject().ActiveInHierarchy()) << slot;
            }
        }
    }

    // Owns the scene and with it the objects behind the TreeComp pointers the tests hold. As a
    // member of the derived fixture it is destroyed before the inherited store it was built from.
    std::unique_ptr<GameScene> _scene;
};

TEST_F(BoardViewSceneTest, PoolsHoldTwoNamedIdleObjectsOfEveryLevelAwayFromTheBoard) {
    GameScene& scene = Open(Board({}));
    const Platform::GameObject& viewObject = TheView().GameObject();
    // 52 pooled copies, two of which stand on the lesson's slots.
    ASSERT_EQ(viewObject.ChildCount(), 52u);
    EXPECT_EQ(viewObject.Child(0).Name(), "Tree_00(Clone)_000");
    EXPECT_EQ(viewObject.Child(1).Name(), "Tree_00(Clone)_001");
    EXPECT_EQ(viewObject.Child(2).Name(), "Tree_01(Clone)_002");
    EXPECT_EQ(viewObject.Child(51).Name(), "Tree_25(Clone)_051");
    for (int level = 1; level <= 25; ++level) {
        ASSERT_EQ(TheView().PooledObjs(level).size(), 2u) << level;
        for (const auto& idle : TheView().PooledObjs(level)) {
            EXPECT_EQ(idle->TreeData()->Level, level);
            EXPECT_FALSE(idle->GameObject().ActiveSelf());
            EXPECT_EQ(idle->GameObject().Position(), AwayPos);
        }
    }
    EXPECT_TRUE(TheView().PooledObjs(0).empty()) << "both level-0 objects stand on the lesson's slots";
    // Each object carries its model, its gold label, the label's component and its input.
    const TreeComp& onBoard = *At(8);
    EXPECT_EQ(onBoard.GameObject().ChildCount(), 2u);
    EXPECT_EQ(onBoard.GameObject().Child(0).Name(), "PrefabTree_00(Clone)");
    EXPECT_EQ(onBoard.GameObject().Child(1).Name(), "InGameText(Clone)");
    EXPECT_NE(onBoard.GameObject().GetComponent<GoldComp>(), nullptr);
    EXPECT_NE(onBoard.GameObject().GetComponent<InputComp>(), nullptr);
    EXPECT_EQ(PickRadius(onBoard), 0.48f);
    EXPECT_TRUE(scene.ViewMatchesForest());
}

// One drop and its expected outcome. Saved and Expected leave out the lesson's trees. Merges and
// Swaps are not both set; with neither set the tree either moves to an empty slot or returns to
// its own.
struct DropCase {
    const char* Name;
    std::vector<int> Saved;
    int From;
    // Where the pointer lets go.
    glm::vec3 To;
    std::vector<int> Expected;
    // The slots the release resolves to, as the input logs them.
    const char* Logged;
    bool Merges;
    // Whether the objects of From and the target change places (a swap).
    bool Swaps;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in
// messages instead of the struct's raw bytes.
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.Name;
}

// Joins the scene fixture with GoogleTest's parameter interface, which supplies GetParam.
class DropSceneTest : public BoardViewSceneTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropSceneTest, ResolvesToTheNearestSlotAndTheViewFollowsTheModel) {
    const DropCase& c = GetParam();
    GameScene& scene = Open(c.Saved);
    const int target = Helper::GetClosestIndexToPos(c.To, false);
    TreeComp* dragged = At(c.From);
    TreeComp* resting = target >= 0 ? At(target) : nullptr;
    ASSERT_NE(dragged, nullptr);

    Drag(c.From, c.To);

    EXPECT_EQ(scene.Board(), WithLesson(c.Expected));
    EXPECT_EQ(scene.ShownBoard(), WithLesson(c.Expected));
    EXPECT_TRUE(scene.ViewMatchesForest());
    ExpectObjectsOnTheirSlots();
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, std::string("Input | Moving tree: ") + c.Logged));
    EXPECT_LT(FirstLineWith("Input | Moving tree: "), FirstLineWith("Moving tree from index: "))
        << "the input logs the drop before the model hears of it";
    EXPECT_EQ(_log.CountText("View merging trees"), c.Merges ? 1u : 0u);
    // A drop that resolves to the tree's own slot reaches the view as a move onto itself.
    const std::string ownSlot = std::to_string(c.From) + " -> " + std::to_string(c.From);
    EXPECT_EQ(_log.CountText("Same tree"), c.Logged == ownSlot ? 1u : 0u);
    EXPECT_EQ(MergeChimes(), c.Merges ? 1u : 0u);
    // A burst takes one of the three idle merge copies and is still showing a frame later.
    EXPECT_EQ(ParticleEffects::Instance().IdleMergeEffects().size(), c.Merges ? 2u : 3u);
    if (c.Merges) {
        // Set during the release's frame, one frame before now.
        EXPECT_NEAR(TheView().LastMergeTime, scene.Scene().Time().GameTime() - 1.0 / 30.0, 1e-4);
    } else {
        EXPECT_EQ(TheView().LastMergeTime, 0.0f);
    }
    if (c.Swaps) {
        EXPECT_EQ(At(target), dragged);
        EXPECT_EQ(At(c.From), resting);
        EXPECT_TRUE(_log.Contains(LogLevel::Warning, "View Swap complete"));
    } else if (!c.Merges && c.Expected[static_cast<std::size_t>(c.From)] == -1) {
        EXPECT_EQ(At(target), dragged) << "a move keeps the same object";
    } else if (!c.Merges) {
        EXPECT_EQ(At(c.From), dragged);
    }
    EXPECT_EQ(PickRadius(*dragged), 0.48f) << "also when the object went back to its pool";
    EXPECT_FALSE(dragged->GameObject().GetComponent<InputComp>()->Selected);
}

// The two near misses bracket the reach: (2.4, 1.4) is about 0.57 from slot 11's marker at (2, 1)
// and snaps back, while (2.3, 4.2) is about 0.36 from slot 14's marker at (2, 4) and lands there.
// Levels end at 25, so two trees of level 24 merge into one of 25, but two of level 25 have
// nothing to become and swap.
INSTANTIATE_TEST_SUITE_P(Cases, DropSceneTest,
                         ::testing::Values(DropCase{"OwnSlot",
                                                    GameSceneTest::Board({{0, 3}}),
                                                    0,
                                                    {0, 0, 0},
                                                    GameSceneTest::Board({{0, 3}}),
                                                    "0 -> 0",
                                                    false,
                                                    false},
                                           DropCase{"FarOffTheBoard",
                                                    GameSceneTest::Board({{6, 3}, {1, 3}}),
                                                    6,
                                                    {-4, 0, 9},
                                                    GameSceneTest::Board({{6, 3}, {1, 3}}),
                                                    "6 -> 6",
                                                    false,
                                                    false},
                                           DropCase{"JustBeyondReach",
                                                    GameSceneTest::Board({{6, 3}}),
                                                    6,
                                                    {2.4f, 0, 1.4f},
                                                    GameSceneTest::Board({{6, 3}}),
                                                    "6 -> 6",
                                                    false,
                                                    false},
                                           DropCase{"NearAnEmptySlotMoves",
                                                    GameSceneTest::Board({{0, 3}}),
                                                    0,
                                                    {2.3f, 0, 4.2f},
                                                    GameSceneTest::Board({{14, 3}}),
                                                    "0 -> 14",
                                                    false,
                                                    false},
                                           DropCase{"OtherLevelSwaps",
                                                    GameSceneTest::Board({{0, 3}, {1, 5}}),
                                                    0,
                                                    {0, 0, 1},
                                                    GameSceneTest::Board({{0, 5}, {1, 3}}),
                                                    "0 -> 1",
                                                    false,
                                                    true},
                                           DropCase{"SameLevelMerges",
                                                    GameSceneTest::Board({{0, 3}, {1, 3}}),
                                                    0,
                                                    {0, 0, 1},
                                                    GameSceneTest::Board({{1, 4}}),
                                                    "0 -> 1",
                                                    true,
                                                    false},
                                           DropCase{"TwoOfLevel24MakeTheTopLevel",
                                                    GameSceneTest::Board({{20, 24}, {24, 24}}),
                                                    24,
                                                    {4, 0, 0},
                                                    GameSceneTest::Board({{20, 25}}),
                                                    "24 -> 20",
                                                    true,
                                                    false},
                                           DropCase{"TwoOfTheTopLevelSwap",
                                                    GameSceneTest::Board({{0, 25}, {6, 25}}),
                                                    0,
                                                    {1, 0, 1},
                                                    GameSceneTest::Board({{0, 25}, {6, 25}}),
                                                    "0 -> 6",
                                                    false,
                                                    true}),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             // The name becomes part of the test's name, so it must be unique
                             // among the cases and hold no spaces or punctuation.
                             return std::string(info.param.Name);
                         });

// A later run lays out its saved board without effects; its only puff is the sapling it plants at
// once (one play logs its line twice: once when asked, once when the routine starts).
TEST_F(BoardViewSceneTest, ASavedBoardIsLaidOutWithoutEffects) {
    std::vector<int> saved = Board({{0, 2}, {1, 5}, {3, 24}, {12, 0}, {24, 25}});
    ASSERT_EQ(saved[2], -1) << "an empty slot between saved trees";
    // Marks the store as having been played before instead of using Open, so the lesson's trees do
    // not appear and the boards are compared without WithLesson.
    SetEarlierRun(Record(saved, 0, 0));
    _scene = std::make_unique<GameScene>(*_store);
    _scene->Start();
    _scene->Step(30);
    EXPECT_EQ(_log.CountText("Playing add tree part effects"), 2u);
    EXPECT_EQ(_log.CountText("View merging trees"), 0u);
    EXPECT_EQ(MergeChimes(), 0u);
    EXPECT_EQ(ParticleEffects::Instance().IdleMergeEffects().size(), 3u);
    std::vector<int> shown = _scene->ShownBoard();
    int planted = -1;
    for (int slot = 0; slot < 25; ++slot) {
        // The sapling's slot is not known beforehand; it is found as the one that was empty in the
        // save and is filled now.
        if (saved[static_cast<std::size_t>(slot)] == -1 && shown[static_cast<std::size_t>(slot)] != -1) {
            planted = slot;
        }
    }
    ASSERT_NE(planted, -1) << "the sapling of a later run's start";
    // Taking the sapling out again and comparing whole boards also rules out a second planting:
    // the loop remembers a single slot, so another new tree would still stand in shown and break
    // the equality.
    shown[static_cast<std::size_t>(planted)] = -1;
    EXPECT_EQ(shown, saved);
    EXPECT_TRUE(_scene->ViewMatchesForest());
    ExpectObjectsOnTheirSlots();
}

TEST_F(BoardViewSceneTest, DropExactlyHalfwayBetweenTwoMarkersTakesTheLowerSlot) {
    GameScene& scene = Open(Board({{3, 2}}));
    // The pointer cannot hit an exact half through the camera's rounding: the tree is put there
    // between the last drag and the release, which drags nothing.
    PickUpAndSlide(3, {1, 0, 0.5f}, 3);
    // The point is 0.5 away from slot 5 at (1, 0, 0) and from slot 6 at (1, 0, 1). Floats hold 0.5
    // exactly, so this is a true tie.
    At(3)->GameObject().SetPosition({1, 0, 0.5f});
    Release({1, 0, 0.5f});
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Input | Moving tree: 3 -> 5"));
    ASSERT_EQ(scene.Board(), WithLesson(Board({{5, 2}})));

    // The tree now stands on slot 5, so the second drag starts there. This tie lies along the
    // other axis, between slot 6 at (1, 0, 1) and slot 11 at (2, 0, 1).
    PickUpAndSlide(5, {1.5f, 0, 1}, 3);
    At(5)->GameObject().SetPosition({1.5f, 0, 1});
    Release({1.5f, 0, 1});
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Input | Moving tree: 5 -> 6"));
    EXPECT_EQ(scene.ShownBoard(), WithLesson(Board({{6, 2}})));
}

// Slot 0's marker stands at the origin with no other marker on its far side: a drop exactly 0.55
// away counts as on the slot, the next float beyond it as off every slot.
TEST_F(BoardViewSceneTest, ADropExactlyTheReachFromAMarkerIsOnItsSlotAndJustBeyondIsNot) {
    GameScene& scene = Open(Board({{1, 2}}));
    ASSERT_EQ(Helper::TreePositions().at(0), glm::vec3(0, 0, 0));
    const glm::vec3 atReach(-0.55f, 0, 0);
    const glm::vec3 beyond(std::nextafter(-0.55f, -1.0f), 0, 0);
    EXPECT_EQ(Helper::GetClosestIndexToPos(atReach, false), 0);
    EXPECT_EQ(Helper::GetClosestIndexToPos(beyond, false), -1);
    EXPECT_EQ(Helper::GetClosestIndexToPos(beyond, true), 0);

    // Through the drop: the tree is put there between the last drag and the release.
    PickUpAndSlide(1, atReach, 3);
    At(1)->GameObject().SetPosition(atReach);
    Release(atReach);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Input | Moving tree: 1 -> 0"));
    ASSERT_EQ(scene.Board(), WithLesson(Board({{0, 2}})));

    PickUpAndSlide(0, beyond, 3);
    At(0)->GameObject().SetPosition(beyond);
    Release(beyond);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Input | Moving tree: 0 -> 0"));
    EXPECT_EQ(_log.CountText("Same tree"), 1u);
    EXPECT_EQ(scene.ShownBoard(), WithLesson(Board({{0, 2}})));
    ExpectObjectsOnTheirSlots();
}

TEST_F(BoardViewSceneTest, MergedObjectsAreParkedInTheirPoolAndReusedBeforeAnyNewCopy) {
    GameScene& scene = Open(Board({{0, 3}, {1, 3}}));
    TreeComp* first = At(0);
    TreeComp* second = At(1);
    Drag(0, 1);
    for (TreeComp* recycled : {first, second}) {
        EXPECT_FALSE(recycled->GameObject().ActiveSelf());
        EXPECT_EQ(recycled->GameObject().Position(), AwayPos);
    }
    ASSERT_EQ(TheView().PooledObjs(3).size(), 2u);
    // Either order in the pool is accepted; what matters is that the two merged objects are the
    // ones in it.
    EXPECT_THAT(TheView().PooledObjs(3)[0].Get(), AnyOf(Eq(first), Eq(second)));
    EXPECT_THAT(TheView().PooledObjs(3)[1].Get(), AnyOf(Eq(first), Eq(second)));

    // Parked objects remain children of the view, so an unchanged child count after the planting
    // proves that no new copy was made.
    const std::size_t copies = TheView().GameObject().ChildCount();
    scene.TheGame().AddPurchasedTree(3);
    int planted = -1;
    for (int slot = 0; slot < 25; ++slot) {
        // The merge turned both level-3 trees into one of level 4, so a level-3 tree on the board
        // can only be the one just added.
        if (scene.Board()[static_cast<std::size_t>(slot)] == 3) {
            planted = slot;
        }
    }
    ASSERT_NE(planted, -1);
    EXPECT_THAT(At(planted), AnyOf(Eq(first), Eq(second)));
    EXPECT_TRUE(At(planted)->GameObject().ActiveSelf());
    EXPECT_EQ(TheView().PooledObjs(3).size(), 1u);
    EXPECT_EQ(TheView().GameObject().ChildCount(), copies);
    EXPECT_TRUE(scene.ViewMatchesForest());
}

TEST_F(BoardViewSceneTest, AThirdTreeOfALevelIsANewCopyOfItsTemplate) {
    GameScene& scene = Open(Board({{0, 7}, {1, 7}, {2, 7}}));
    // The pooled copies of level 7 are numbered 014 and 015. The first 17 characters end after
    // "_01" and so fit both, whichever one the view took.
    EXPECT_EQ(At(0)->GameObject().Name().substr(0, 17), "Tree_07(Clone)_01");
    // The third tree finds its pool empty. The copy made on demand carries no number and raises
    // the view's children from 52 to 53.
    EXPECT_EQ(At(2)->GameObject().Name(), "Tree_07(Clone)");
    EXPECT_EQ(TheView().GameObject().ChildCount(), 53u);
    EXPECT_EQ(At(2)->TreeData()->Level, 7);
    EXPECT_EQ(At(2)->GameObject().ChildCount(), 2u) << "built like the pooled ones";
    // Merged away, it joins the pool like the others.
    Drag(2, 1);
    // Level 7's pool was empty with three trees on the board. The merge parks two of them, the
    // extra copy included, and the third still stands on slot 0.
    EXPECT_EQ(TheView().PooledObjs(7).size(), 2u);
    EXPECT_TRUE(scene.ViewMatchesForest());
}

TEST_F(BoardViewSceneTest, PickSphereShrinksWhileDraggedAndMergableLightsShowOnlyTheSameLevel) {
    Open(Board({{0, 3}, {4, 3}, {9, 3}, {1, 5}, {2, 2}}));
    TreeComp* dragged = At(0);
    PickUpAndSlide(0, {0.5f, 0, 2.5f}, 2);
    EXPECT_TRUE(dragged->GameObject().GetComponent<InputComp>()->Selected);
    EXPECT_EQ(PickRadius(*dragged), 0.3f);
    EXPECT_EQ(LitSlots(), (std::vector<int>{4, 9}));
    // The light of a mergable slot pulses while it shows.
    const glm::vec3 before = _scene->Scene().Find("Board/MergablesLights/MergablePlace04")->LocalScale();
    _scene->Step(5);
    EXPECT_NE(_scene->Scene().Find("Board/MergablesLights/MergablePlace04")->LocalScale(), before);
    Release({0.5f, 0, 2.5f});
    EXPECT_TRUE(LitSlots().empty());
    EXPECT_EQ(PickRadius(*dragged), 0.48f);
    EXPECT_FALSE(dragged->GameObject().GetComponent<InputComp>()->Selected);
}

TEST_F(BoardViewSceneTest, APressBesideTheTreeStartsNoDrag) {
    GameScene& scene = Open(Board({{0, 3}}));
    // Between slots 0 and 1, clear of both pick spheres: the ground takes the press.
    scene.Player().SendPress(ScreenOf({0.5f, 0, 0.5f}));
    scene.Step(1);
    // Heads for the empty slot 18 at (3, 0, 3). Had the press picked up the tree, the release
    // would have logged a drop and changed the board.
    scene.Player().SendMove(ScreenOf({3, 0, 3}));
    scene.Step(2);
    scene.Player().SendRelease(ScreenOf({3, 0, 3}));
    scene.Step(1);
    EXPECT_FALSE(_log.ContainsText("Input | Moving tree"));
    EXPECT_EQ(scene.Board(), WithLesson(Board({{0, 3}})));
    ExpectObjectsOnTheirSlots();
}

TEST_F(BoardViewSceneTest, ContactHighlightShowsOnTheRestingTreeOfTheSameLevelOnly) {
    Open(Board({{0, 3}, {1, 3}, {3, 5}}));
    // Into the resting level-3 tree's reach: its slot lights, not the dragged tree's.
    PickUpAndSlide(0, {0, 0, 0.7f}, 4);
    EXPECT_EQ(ShownHighlights(), (std::vector<int>{1}));
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "CollisionEnter"));
    // Between the two, touching neither: dark again.
    _scene->Player().SendMove(ScreenOf({0, 0, 2}));
    _scene->Step(2);
    EXPECT_TRUE(ShownHighlights().empty());
    // Into the level-5 tree's reach: nothing lights.
    _scene->Player().SendMove(ScreenOf({0, 0, 2.6f}));
    // At z = 2.6 the dragged tree is 0.4 from slot 3's marker, close enough to touch the level-5
    // tree there.
    _scene->Step(2);
    EXPECT_TRUE(ShownHighlights().empty());
    // Back over the empty slot 2 before letting go. A release at z = 2.6 would resolve to slot 3
    // and swap the trees instead of moving one.
    _scene->Player().SendMove(ScreenOf({0, 0, 2}));
    _scene->Step(2);
    Release({0, 0, 2});
    EXPECT_EQ(_scene->Board(), WithLesson(Board({{1, 3}, {2, 3}, {3, 5}})));
}

TEST_F(BoardViewSceneTest, TouchingATreeOfAnotherLevelShowsNoHighlight) {
    Open(Board({{0, 3}, {1, 5}}));
    PickUpAndSlide(0, {0, 0, 0.8f}, 4);
    // Proves that the trees did touch; without it, the absence of a highlight could just mean that
    // the drag stopped short.
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "CollisionEnter"));
    EXPECT_TRUE(ShownHighlights().empty());
    // The release is 0.2 from slot 1's marker, so it swaps the trees. The check after it makes
    // sure the swap lights nothing either.
    Release({0, 0, 0.8f});
    EXPECT_TRUE(ShownHighlights().empty());
}

TEST_F(BoardViewSceneTest, DeactivatingAnyTreeObjectHidesEveryHighlight) {
    Open(Board({{0, 3}, {1, 3}}));
    // These slots hold no trees and are lit by hand, so it is clear that deactivating the tree on
    // slot 0 clears highlights other than its own.
    for (int slot : {2, 7, 24}) {
        Helper::ToggleTreeCollRend(slot, true);
    }
    ASSERT_EQ(ShownHighlights(), (std::vector<int>{2, 7, 24}));
    At(0)->GameObject().SetActive(false);
    EXPECT_TRUE(ShownHighlights().empty());
}

TEST_F(BoardViewSceneTest, AMergeThatEndsAContactLeavesNoHighlightBehind) {
    Open(Board({{0, 3}, {1, 3}}));
    PickUpAndSlide(0, {0, 0, 1}, 4);
    ASSERT_EQ(ShownHighlights(), (std::vector<int>{1}));
    // Here the contact ends because both objects are parked by the merge, not because the pointer
    // slid away, and the highlight has to go out on that path too.
    Release({0, 0, 1});
    EXPECT_TRUE(ShownHighlights().empty());
}

namespace {

// Slot 6's marker stands at (1, 0, 1); the point `distance` from it towards slot 0's marker.
glm::vec3 TowardsSlotZeroFromSlotSix(float distance) {
    const float offset = distance / std::sqrt(2.0f);
    return {1 - offset, 0, 1 - offset};
}

} // namespace

// Two trees touch when their pick spheres do: 0.3 (the dragged one's) + 0.48 = 0.78 between them.
// The ring of a resting tree's slot promises a merge, so it lights only where a release would
// merge, within 0.55 of that slot's marker; farther out the contact begins and nothing lights. It
// follows the dragged tree in and out of that reach while the contact lasts.
TEST_F(BoardViewSceneTest, TheRingLightsOnlyWithinTheReachOfARelease) {
    GameScene& scene = Open(Board({{0, 3}, {6, 3}}));
    struct Step {
        float Distance;
        bool Touching;
        bool Ring;
    };
    const Step steps[] = {{0.82f, false, false}, {0.74f, true, false}, {0.6f, true, false},
                          {0.5f, true, true},    {0.6f, true, false},  {0.5f, true, true}};
    PickUpAndSlide(0, TowardsSlotZeroFromSlotSix(steps[0].Distance), 6);
    for (const Step& step : steps) {
        SCOPED_TRACE("at " + std::to_string(step.Distance));
        _scene->Player().SendMove(ScreenOf(TowardsSlotZeroFromSlotSix(step.Distance)));
        _scene->Step(2);
        const float apart = glm::distance(At(0)->GameObject().Position(), S::IndexToPosition(6));
        ASSERT_NEAR(apart, step.Distance, 0.02f) << "the pointer put the tree there";
        EXPECT_EQ(_log.ContainsText("CollisionEnter"), step.Touching);
        EXPECT_EQ(ShownHighlights(), step.Ring ? std::vector<int>{6} : std::vector<int>{});
    }
    Release(TowardsSlotZeroFromSlotSix(0.5f));
    EXPECT_EQ(scene.Board(), WithLesson(Board({{6, 4}})));
    EXPECT_TRUE(ShownHighlights().empty());
}

// What the ring shows at the moment of the release is what the release does.
struct RingCase {
    const char* Name;
    int Level;
    glm::vec3 Release;
    bool Ring;
    // The board after the release (the lesson's trees aside), and whether the two merged.
    std::vector<int> After;
    bool Merges;
};

void PrintTo(const RingCase& ring, std::ostream* out) {
    *out << ring.Name;
}

class BoardRingTest : public BoardViewSceneTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(BoardRingTest, TheRingAtTheReleaseTellsWhetherItMerges) {
    const RingCase& ring = GetParam();
    GameScene& scene = Open(Board({{0, ring.Level}, {6, ring.Level}}));
    PickUpAndSlide(0, ring.Release, 10);
    _scene->Step(1);
    EXPECT_EQ(ShownHighlights(), ring.Ring ? std::vector<int>{6} : std::vector<int>{});
    Release(ring.Release);
    EXPECT_EQ(scene.Board(), WithLesson(ring.After));
    EXPECT_EQ(MergeChimes(), ring.Merges ? 1u : 0u);
    EXPECT_TRUE(ShownHighlights().empty());
    ExpectObjectsOnTheirSlots();
}

INSTANTIATE_TEST_SUITE_P(
    Board, BoardRingTest,
    ::testing::Values(
        // 0.6 from slot 6 and farther from every other marker: back on its own slot.
        RingCase{"SixTenthsAway", 3, TowardsSlotZeroFromSlotSix(0.6f), false,
                 GameSceneTest::Board({{0, 3}, {6, 3}}), false},
        RingCase{"HalfAway", 3, TowardsSlotZeroFromSlotSix(0.5f), true, GameSceneTest::Board({{6, 4}}), true},
        // 0.53 from slot 6 but 0.47 from slot 7's marker: the release moves the tree to slot 7.
        RingCase{"NearerTheNextSlot", 3, {1, 0, 1.53f}, false, GameSceneTest::Board({{6, 3}, {7, 3}}), false},
        // Two trees of the top level swap places: nothing to promise.
        RingCase{"TopLevel", 25, TowardsSlotZeroFromSlotSix(0.3f), false,
                 GameSceneTest::Board({{0, 25}, {6, 25}}), false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Each light tagged "MergablePlace" is its slot's: the slot whose marker lies within 0.55. A second
// light for a slot is left out (and dark), and a light off the board is kept under slot -1, hidden
// with the others and never lit. The set-up logs how many lights it found and how many it kept.
TEST_F(BoardViewSceneTest, ASecondLightOfASlotStaysDarkAndOneOffTheBoardIsKeptUnderSlotMinusOne) {
    _store->SetString(C::KeyPD, Record(Board({{2, 3}, {7, 3}}), 0, 0).ToJson());
    _scene = std::make_unique<GameScene>(*_store);
    _scene->Start();
    const auto addLight = [this](const std::string& name, const glm::vec3& at) -> Platform::MeshRenderer& {
        Platform::GameObject& light = _scene->Scene().CreateObject(name);
        light.SetTag("MergablePlace");
        light.SetPosition(at);
        return light.AddComponent<Platform::MeshRenderer>();
    };
    // Shown, for the set-up to turn off.
    Platform::MeshRenderer& second =
        addLight("SecondLightOfSlot7", S::IndexToPosition(7) + glm::vec3(0.3f, 0, 0));
    // Just beyond 0.55 from slot 0's marker, and hidden as the scene's lights start.
    Platform::MeshRenderer& offBoard = addLight("LightOffTheBoard", {-0.56f, 0, 0});
    offBoard.SetShown(false);
    _scene->Step(1);

    const auto warningAt = [this](const std::string& text) {
        const auto& entries = _log.Entries();
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const Platform::LogEntry& entry) {
            return entry.Level == LogLevel::Warning && entry.Text == text;
        });
        return found - entries.begin();
    };
    const auto found = warningAt("27");
    const auto darkSecond = warningAt("A second mergable light for slot 7 stays dark: SecondLightOfSlot7");
    const auto kept = warningAt("26");
    const auto end = static_cast<std::ptrdiff_t>(_log.Entries().size());
    ASSERT_LT(kept, end) << "25 slots' lights and slot -1's";
    EXPECT_LT(found, darkSecond);
    EXPECT_LT(darkSecond, kept);
    EXPECT_FALSE(second.Shown());

    // Picking up slot 2's tree lights slot 7's own light, not the second one.
    PickUpAndSlide(2, {0.5f, 0, 2.5f}, 2);
    EXPECT_EQ(LitSlots(), (std::vector<int>{7}));
    EXPECT_FALSE(second.Shown());
    EXPECT_FALSE(offBoard.Shown()) << "slot -1 is no slot a tree stands on";
    offBoard.SetShown(true);
    Release({0.5f, 0, 2.5f});
    EXPECT_TRUE(LitSlots().empty());
    EXPECT_FALSE(offBoard.Shown()) << "hidden with the others";
}

TEST_F(BoardViewSceneTest, AMoveFromASlotWithoutAnObjectRaisesAndChangesNothing) {
    GameScene& scene = Open(Board({{0, 3}}));
    try {
        // Called on the view directly, since a drag needs a tree to pick up and slot 7 has none.
        // The target, slot 0, is filled, so the later checks can show that its tree survives the
        // failed move.
        TheView().MoveTree(7, 0);
        FAIL() << "no error raised";
    } catch (const Platform::GameError& error) {
        EXPECT_STREQ(error.what(), "index no: 7 is null");
    }
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "From index is null"));
    EXPECT_EQ(scene.ShownBoard(), WithLesson(Board({{0, 3}})));
    ExpectObjectsOnTheirSlots();
}

TEST_F(BoardViewSceneTest, ATreeObjectWithoutACatalogueEntryIsLeftBare) {
    GameScene& scene = Open(Board({}));
    Platform::GameObject& stray = scene.Scene().CreateObject("Shrub(Clone)");
    stray.AddComponent<TreeComp>();
    // No frame is stepped in between: the error has to be logged by the time AddComponent returns.
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Tree Data is null"));
    EXPECT_EQ(stray.ChildCount(), 0u);
    EXPECT_EQ(stray.GetComponent<GoldComp>(), nullptr);
}

TEST_F(BoardViewSceneTest, RecyclingATreeObjectThatFitsNoPoolLogsAndLeavesItAsItWas) {
    Open(Board({}));
    Platform::GameObject& stray = _scene->Scene().CreateObject("Shrub(Clone)");
    // A position other than the parking place, so that an object wrongly parked would be noticed.
    stray.SetPosition({2, 0, 3});
    TreeComp& treeObj = stray.AddComponent<TreeComp>();
    std::vector<std::size_t> pooled;
    for (int level = 0; level <= 25; ++level) {
        // The sizes are recorded for each level from 0 to 25, so a stray object slipped into any
        // of these pools would show as a difference.
        pooled.push_back(TheView().PooledObjs(level).size());
    }

    EXPECT_NO_THROW(TheView().RecycleTreeObj(treeObj));

    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Tree Data is null: Shrub(Clone) is not recycled"));
    EXPECT_TRUE(stray.ActiveSelf());
    EXPECT_EQ(stray.Position(), glm::vec3(2, 0, 3));
    for (int level = 0; level <= 25; ++level) {
        EXPECT_EQ(TheView().PooledObjs(level).size(), pooled[static_cast<std::size_t>(level)]) << level;
    }
}

TEST_F(BoardViewSceneTest, AssertTreeDataNamesTheFirstDifference) {
    GameScene& scene = Open(Board({{0, 3}}));
    ASSERT_TRUE(scene.ViewMatchesForest());
    // The view is told of a merge the model never made.
    TheView().MergeTrees(8, 13, 0);
    // The view has used up the two lesson trees, while the model still holds level 0 on slots 8
    // and 13. A slot without an object is reported as null.
    EXPECT_FALSE(scene.ViewMatchesForest());
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "null"));
}

// A long random session through the pointer, plantings included: the view never drifts from the
// model.
TEST_F(BoardViewSceneTest, AThousandRandomDragsKeepTheViewEqualToTheForest) {
    std::vector<int> saved(25, -1);
    // The fixed seed repeats the same session in each run. The values are reduced with % because
    // the standard fixes the generator's output but not that of its distributions.
    std::mt19937 random(12345);
    for (int slot = 0; slot < 25; ++slot) {
        // Slots 8 and 13 are left to the lesson's trees. About two thirds of the others are
        // filled, with just the levels 0 to 3, so that equal trees meet often.
        if (slot != 8 && slot != 13 && random() % 3 != 0) {
            saved[static_cast<std::size_t>(slot)] = static_cast<int>(random() % 4);
        }
    }
    GameScene& scene = Open(saved);
    // A phone's small picture: each headless frame clears it, and there are four thousand frames.
    scene.Player().Screen().SetResolution(108, 192, false);
    scene.TheTutorial().ClickRainbowTut();
    for (int drag = 0; drag < 1000; ++drag) {
        // The starting slot may be empty; such a drag picks up nothing and must leave view and
        // model equal as well.
        const int from = static_cast<int>(random() % 25);
        glm::vec3 to = S::IndexToPosition(static_cast<int>(random() % 25));
        if (random() % 5 == 0) {
            // One drag in five ends at a free point with both coordinates from -1.00 to 5.99,
            // while the markers span 0 to 4. That brings in drops between slots and off the board.
            to = {static_cast<float>(random() % 700) / 100.0f - 1.0f, 0,
                  static_cast<float>(random() % 700) / 100.0f - 1.0f};
        }
        // Two moves make four frames a drag: the press, the two moves and the release.
        Drag(from, to, 2);
        // A new level's card covers the board until it is closed, as its close control does.
        if (Platform::GameObject* card = Discover::Instance().DiscoverPanel.Get(); card != nullptr) {
            card->SetActive(false);
        }
        // Fatal checks stop at the first drift, so the message names the drag that caused it and
        // not one of its later effects.
        ASSERT_TRUE(scene.ViewMatchesForest()) << "after drag " << drag;
        ASSERT_EQ(scene.ShownBoard(), scene.Board()) << "after drag " << drag;
    }
    ExpectObjectsOnTheirSlots();
    // Guards against a session that passes because hardly anything happened: it must have included
    // a fair number of merges and swaps.
    EXPECT_GT(_log.CountText("View merging trees"), 20u);
    EXPECT_GT(_log.CountText("View Swap complete"), 20u);
}
