#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/Template.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Input/PointerDispatcher.h"
#include "Platform/Render/Camera.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/Game.h"
#include "Source/Action/View.h"
#include "Source/Comps/GoldComp.h"
#include "Source/Comps/TreeComp.h"
#include "Source/SC/S.h"
#include "Source/Single/AudioManager.h"
#include "Source/Single/Gold.h"
#include "Source/Single/GoldUi.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;

// What nothing in the game writes: a read-out that shows something else was rewritten.
constexpr const char* Untouched = "-";

class GoldDisplaySceneTest : public GameSceneTest {
protected:
    GoldDisplaySceneTest() { GoldComp::ResetForTests(); }
    ~GoldDisplaySceneTest() override { GoldComp::ResetForTests(); }

    static Platform::Ui::Text& ReadOut(GameScene& game, const std::string& name) {
        Platform::GameObject* object = game.Scene().Find(name);
        if (object == nullptr || object->GetComponent<Platform::Ui::Text>() == nullptr) {
            throw std::logic_error("the interface has no text " + name);
        }
        return *object->GetComponent<Platform::Ui::Text>();
    }
};

// --- the read-outs --------------------------------------------------------------------------------

TEST_F(GoldDisplaySceneTest, TheInterfaceBindsBothReadOutsByName) {
    GameScene game(*_store);
    game.Start();
    const GoldUi* ui = game.Scene().FindObjectOfType<GoldUi>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->TotalGoldText.Get(), &ReadOut(game, "TotalGoldText"));
    EXPECT_EQ(ui->GoldPerSecText.Get(), &ReadOut(game, "GoldPerSecText"));
}

// First run: the lesson's two level-0 trees, 1.92 coins a second, credited at frame 0 and then
// every 30 or 31 frames. Each read-out is marked untouched before every frame, so that a frame
// that writes it shows, even when the amount is unchanged.
TEST_F(GoldDisplaySceneTest, TotalIsWrittenEvery17FramesAndProductionEvery13) {
    GameScene game(*_store);
    game.Start();
    Platform::Ui::Text& total = ReadOut(game, "TotalGoldText");
    Platform::Ui::Text& perSec = ReadOut(game, "GoldPerSecText");
    std::vector<std::int64_t> totalFrames;
    std::vector<std::int64_t> perSecFrames;
    for (int i = 0; i < 40; ++i) {
        const std::int64_t frame = game.Scene().Time().FrameCount();
        total.SetString(Untouched);
        perSec.SetString(Untouched);
        game.Step(1);
        if (total.String() != Untouched) {
            totalFrames.push_back(frame);
            EXPECT_EQ(total.String(), Gold::GoldToStr(Gold::TotalGold())) << "frame " << frame;
        }
        if (perSec.String() != Untouched) {
            perSecFrames.push_back(frame);
            EXPECT_EQ(perSec.String(), "1.92") << "frame " << frame;
        }
    }
    EXPECT_THAT(totalFrames, ElementsAre(0, 17, 34));
    EXPECT_THAT(perSecFrames, ElementsAre(12, 25, 38));
}

TEST_F(GoldDisplaySceneTest, TotalReadOutLagsTheTotalUntilItsNextFrame) {
    GameScene game(*_store);
    game.Start();
    Platform::Ui::Text& total = ReadOut(game, "TotalGoldText");
    game.Step(1);
    EXPECT_EQ(total.String(), "1.92");
    // The second credit lands at frame 30 or 31; the read-out keeps the old amount up to frame 33.
    game.Step(33);
    ASSERT_DOUBLE_EQ(Gold::TotalGold(), 2 * 1.92);
    EXPECT_EQ(total.String(), "1.92");
    game.Step(1);
    EXPECT_EQ(total.String(), "3.84");
}

TEST_F(GoldDisplaySceneTest, ProductionReadOutFollowsAMergeWithinThirteenFrames) {
    GameScene game(*_store);
    game.Start();
    Platform::Ui::Text& perSec = ReadOut(game, "GoldPerSecText");
    game.Step(13);
    EXPECT_EQ(perSec.String(), "1.92");
    game.TheGame().TreeViewMove.Invoke(8, 13);
    game.Step(12);
    EXPECT_EQ(perSec.String(), "1.92") << "not before the production's next frame (25)";
    game.Step(1);
    // The level-1 tree (3.2) and the level-0 tree planted once the merge ended the lesson (0.96).
    EXPECT_EQ(perSec.String(), "4.16");
}

TEST_F(GoldDisplaySceneTest, AnEmptyBoardShowsZeroProduction) {
    SetEarlierRun(Record(Board({}), 10, 0));
    GameScene game(*_store);
    game.Start();
    // The countdown plants at once; the board is emptied again before the production's frame.
    game.Step(1);
    game.TheGame().SetTreeData(Board({}));
    Platform::Ui::Text& perSec = ReadOut(game, "GoldPerSecText");
    perSec.SetString(Untouched);
    game.Step(12);
    EXPECT_EQ(perSec.String(), "0");
}

// --- the gold labels ------------------------------------------------------------------------------

// The board view's own tree objects with their labels, laid out from a saved board by a later run.
class GoldLabelSceneTest : public GoldDisplaySceneTest {
protected:
    // A later run whose saved board holds the given trees, after its first frame, which lays them
    // out and plants the run's first sapling.
    void Open(std::initializer_list<std::pair<int, int>> slotLevels) { Open(Board(slotLevels)); }
    void Open(const std::vector<int>& board) {
        SetEarlierRun(Record(board, 0, 0));
        _game.Start();
        _game.Step(1);
    }

    // The tree object standing on `slot`.
    Platform::GameObject& TreeAt(int slot) {
        TreeComp* treeObj = _game.TheView().TreeObjAt(slot);
        if (treeObj == nullptr) {
            throw std::logic_error("no tree object on slot " + std::to_string(slot));
        }
        return treeObj->GameObject();
    }

    Platform::GameObject& OpenWithTree(int level, int slot) {
        Open({{slot, level}});
        return TreeAt(slot);
    }

    // The only tree of a later run whose saved board is empty: the sapling it plants at once.
    Platform::GameObject& OpenWithOnlyTheSapling() {
        Open({});
        for (int slot = 0; slot < 25; ++slot) {
            if (_game.TheView().TreeObjAt(slot) != nullptr) {
                return TreeAt(slot);
            }
        }
        throw std::logic_error("no sapling was planted");
    }

    static Platform::GameObject& Label(Platform::GameObject& tree) {
        Platform::GameObject* label = tree.FindChild(GoldComp::LabelName);
        if (label == nullptr) {
            throw std::logic_error("the tree object has no gold label");
        }
        return *label;
    }
    static Platform::Ui::Text& LabelText(Platform::GameObject& tree) {
        return *Label(tree).GetComponentInChildren<Platform::Ui::Text>(true);
    }
    static Platform::Ui::Image& LabelImage(Platform::GameObject& tree) {
        return *Label(tree).GetComponentInChildren<Platform::Ui::Image>(true);
    }
    static float LabelAlpha(Platform::GameObject& tree) { return LabelText(tree).Colour().w; }

    // Frames stepped until the label shows (alpha above 0); -1 when it stays hidden `limit` frames.
    int FramesUntilShown(Platform::GameObject& tree, int limit) {
        for (int frames = 1; frames <= limit; ++frames) {
            _game.Step(1);
            if (LabelAlpha(tree) > 0.0f) {
                return frames;
            }
        }
        return -1;
    }

    GameScene _game{*_store};
};

TEST_F(GoldLabelSceneTest, LabelIsAGoldenWorldCanvasWithAnOutline) {
    Platform::GameObject& tree = OpenWithTree(0, 12);
    const Platform::Ui::Canvas* canvas = Label(tree).GetComponent<Platform::Ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Space(), Platform::Ui::CanvasSpace::World);
    EXPECT_TRUE(canvas->FaceCamera());
    const Platform::Ui::Text& text = LabelText(tree);
    EXPECT_GT(text.Colour().x, 0.9f);
    EXPECT_GT(text.Colour().y, 0.7f);
    EXPECT_LT(text.Colour().z, 0.4f);
    EXPECT_GT(text.OutlineWidth(), 0.0f);
    EXPECT_LT(text.OutlineColour().x + text.OutlineColour().y + text.OutlineColour().z, 1.0f);
    EXPECT_NE(LabelImage(tree).Sprite(), nullptr);
}

struct LabelAmount {
    int Level;
    const char* Shown;
};

void PrintTo(const LabelAmount& c, std::ostream* out) {
    *out << "Level" << c.Level;
}

class GoldLabelAmountTest : public GoldLabelSceneTest, public ::testing::WithParamInterface<LabelAmount> {};

TEST_P(GoldLabelAmountTest, LabelShowsTheTreesProductionPer2500MsHiddenAtRest) {
    Platform::GameObject& tree = OpenWithTree(GetParam().Level, 7);
    EXPECT_EQ(LabelText(tree).String(), GetParam().Shown);
    EXPECT_EQ(LabelAlpha(tree), 0.0f);
    EXPECT_EQ(LabelImage(tree).Colour().w, 0.0f);
    EXPECT_EQ(Label(tree).LocalPosition(), glm::vec3(0.0f, 0.45f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Levels, GoldLabelAmountTest,
                         ::testing::Values(LabelAmount{0, "2.4"}, LabelAmount{1, "8"}, LabelAmount{9, "4.8K"},
                                           LabelAmount{16, "720K"}, LabelAmount{17, "1.48M"}),
                         ::testing::PrintToStringParamName());

// One pop: 100 frames, opaque for the first 40 so that it is read, then fading evenly to 0.01,
// easing up from 0.45 by 0.2 in all, quick at first, keeping the template's colours; then it rests,
// nearly invisible, 2.3 to 2.7 s until the next. The pop's first frame follows a timed wait, so
// the frame that draws it also takes its second step at its end: after that frame the label
// stands at the pop's frame 1.
TEST_F(GoldLabelSceneTest, LabelPopsAfterItsStartWaitThenHoldsRisesAndFadesFor100Frames) {
    Platform::GameObject& tree = OpenWithTree(0, 12);
    const glm::vec4 textColour = LabelText(tree).Colour();
    const glm::vec4 imageColour = LabelImage(tree).Colour();

    const int shownAfter = FramesUntilShown(tree, 60);
    // 0.75 to 1.25 s of 1/30 s frames (the wait ends in the frame that reaches it).
    EXPECT_GE(shownAfter, 22);
    EXPECT_LE(shownAfter, 39);
    float previousAlpha = 1.0f;
    float previousHeight = 0.45f;
    float previousClimb = 1.0f;
    for (int frame = 1; frame < GoldComp::PopSteps; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const float alpha = LabelAlpha(tree);
        EXPECT_EQ(LabelText(tree).Colour(), glm::vec4(glm::vec3(textColour), alpha));
        EXPECT_EQ(LabelImage(tree).Colour(), glm::vec4(glm::vec3(imageColour), alpha));
        if (frame < GoldComp::HoldFrames) {
            EXPECT_FLOAT_EQ(alpha, 1.0f);
        } else {
            // No step of the fade is skipped by more than two hundredths, nor taken back.
            EXPECT_LT(alpha, previousAlpha);
            EXPECT_LE(previousAlpha - alpha, 0.02f + 1e-4f);
        }
        const float height = Label(tree).LocalPosition().y;
        const float climb = height - previousHeight;
        EXPECT_GT(climb, 0.0f);
        EXPECT_LE(climb, previousClimb + 1e-6f) << "it slows down as it rises";
        EXPECT_EQ(Label(tree).LocalPosition().x, 0.0f);
        previousAlpha = alpha;
        previousHeight = height;
        previousClimb = climb;
        _game.Step(1);
    }
    EXPECT_NEAR(previousHeight, 0.65f, 1e-4f);
    EXPECT_FLOAT_EQ(previousAlpha, 0.01f);
    // Resting at the top, at 0.01, until the repeat wait of 2.3 to 2.7 s is over.
    int restFrames = 0;
    while (LabelAlpha(tree) < 0.5f && restFrames < 120) {
        EXPECT_NEAR(Label(tree).LocalPosition().y, 0.65f, 1e-4f);
        EXPECT_FLOAT_EQ(LabelAlpha(tree), 0.01f);
        _game.Step(1);
        ++restFrames;
    }
    EXPECT_GE(restFrames, 68);
    EXPECT_LE(restFrames, 82);
    EXPECT_FLOAT_EQ(LabelAlpha(tree), 1.0f) << "the next pop starts again from the bottom, opaque";
    EXPECT_NEAR(Label(tree).LocalPosition().y, 0.45f + GoldComp::RiseAt(1), 1e-4f);
}

TEST_F(GoldLabelSceneTest, ReEnabledTreeObjectShowsTheSameAmountHiddenUntilItsFirstPop) {
    Platform::GameObject& tree = OpenWithTree(16, 3);
    ASSERT_GT(FramesUntilShown(tree, 60), 0);
    _game.Step(10);
    const glm::vec3 midPop = Label(tree).LocalPosition();

    // Parked in its pool: nothing moves while it is inactive.
    View& view = _game.TheView();
    view.RecycleTreeObj(*tree.GetComponent<TreeComp>());
    ASSERT_FALSE(tree.ActiveSelf());
    _game.Step(30);
    EXPECT_EQ(Label(tree).LocalPosition(), midPop);

    // Taken again for another level-16 tree on another slot.
    ASSERT_EQ(&view.GetTreeObj(16).GameObject(), &tree) << "the pool hands out the object last parked";
    tree.SetPosition(S::IndexToPosition(21));
    EXPECT_EQ(LabelText(tree).String(), "720K");
    EXPECT_EQ(LabelAlpha(tree), 0.0f);
    EXPECT_EQ(LabelImage(tree).Colour().w, 0.0f);
    EXPECT_EQ(Label(tree).LocalPosition(), glm::vec3(0.0f, 0.45f, 0.0f));
    const int shownAfter = FramesUntilShown(tree, 60);
    EXPECT_GE(shownAfter, 22) << "a fresh start wait, not the rest of the old pop";
    EXPECT_LE(shownAfter, 39);
}

// A tree object whose label is missing, or whose name finds no catalogue entry, says so in the log
// and shows nothing, instead of failing at every pop.
TEST_F(GoldLabelSceneTest, IncompleteTreeObjectLogsAndStartsNoPop) {
    const std::shared_ptr<Platform::Template> label =
        OpenWithTree(0, 12).GetComponent<TreeComp>()->GoldPrefab;
    ASSERT_NE(label, nullptr);
    Platform::GameObject& noLabel = _game.Scene().CreateObject("Tree_03");
    noLabel.AddComponent<TreeComp>();
    const GoldComp& first = noLabel.AddComponent<GoldComp>();
    EXPECT_EQ(first.RoutineCount(), 0u);

    Platform::GameObject& unknown = _game.Scene().CreateObject("NoSuchTree");
    unknown.AddComponent<TreeComp>();
    _game.Scene().Instantiate(label->Root(), &unknown);
    EXPECT_EQ(unknown.AddComponent<GoldComp>().RoutineCount(), 0u);

    EXPECT_TRUE(_log.Contains(Platform::LogLevel::Warning, "Gold label incomplete on Tree_03"));
    EXPECT_TRUE(_log.Contains(Platform::LogLevel::Warning, "Gold label without tree data on NoSuchTree"));
}

TEST_F(GoldLabelSceneTest, DisabledLabelComponentStopsPopping) {
    Platform::GameObject& tree = OpenWithTree(0, 0);
    ASSERT_GT(FramesUntilShown(tree, 60), 0);
    tree.GetComponent<GoldComp>()->SetEnabled(false);
    const float alpha = LabelAlpha(tree);
    _game.Step(200);
    EXPECT_EQ(LabelAlpha(tree), alpha);
}

TEST_F(GoldLabelSceneTest, LabelsOfDifferentTreesPopOnTheirOwnWaits) {
    // A full board: no sapling.
    std::vector<int> full;
    for (int slot = 0; slot < 25; ++slot) {
        full.push_back(slot % 4);
    }
    Open(full);
    std::vector<Platform::GameObject*> trees;
    for (int slot = 0; slot < 25; ++slot) {
        trees.push_back(&TreeAt(slot));
    }
    std::vector<int> firstShown(trees.size(), -1);
    for (int frame = 1; frame <= 40; ++frame) {
        _game.Step(1);
        for (std::size_t i = 0; i < trees.size(); ++i) {
            if (firstShown[i] < 0 && LabelAlpha(*trees[i]) > 0.0f) {
                firstShown[i] = frame;
            }
        }
    }
    for (int shown : firstShown) {
        EXPECT_GE(shown, 22);
        EXPECT_LE(shown, 39);
    }
    EXPECT_NE(*std::min_element(firstShown.begin(), firstShown.end()),
              *std::max_element(firstShown.begin(), firstShown.end()));
}

// A full board's labels as the board camera shows them, in a phone's window and a desktop one:
// wherever two labels stand in their pops, they never cover each other, and the highest of them
// stays on the island, below its far edge.
struct LabelWindow {
    const char* Name;
    int Width;
    int Height;
};

void PrintTo(const LabelWindow& c, std::ostream* out) {
    *out << c.Name;
}

class GoldLabelsOnAFullBoardTest : public GoldLabelSceneTest,
                                   public ::testing::WithParamInterface<LabelWindow> {
protected:
    struct ScreenBox {
        glm::vec2 Min{std::numeric_limits<float>::max()};
        glm::vec2 Max{std::numeric_limits<float>::lowest()};
        bool Overlaps(const ScreenBox& other) const {
            return Min.x < other.Max.x && other.Min.x < Max.x && Min.y < other.Max.y && other.Min.y < Max.y;
        }
    };

    const Platform::Camera& TheCamera() { return *Platform::PointerDispatcher::PickingCamera(_game.Scene()); }

    // The label's whole canvas on screen, turned to the camera as the renderer turns it, `rise`
    // above its resting place.
    ScreenBox LabelOnScreen(Platform::GameObject& tree, float rise) {
        const Platform::Ui::Canvas& canvas = *Label(tree).GetComponent<Platform::Ui::Canvas>();
        const glm::quat turn = TheCamera().GameObject().Rotation();
        const glm::vec3 centre =
            tree.Position() + tree.GetComponent<GoldComp>()->Offset() + glm::vec3(0, rise, 0);
        const glm::vec2 half = canvas.WorldSize() * canvas.WorldUnitsPerUnit() / 2.0f;
        ScreenBox box;
        for (const glm::vec2 corner :
             {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(1, 1)}) {
            const glm::vec3 world = centre + turn * glm::vec3(corner * half, 0.0f);
            const glm::vec2 point = glm::vec2(TheCamera().WorldToScreenPoint(world));
            box.Min = glm::min(box.Min, point);
            box.Max = glm::max(box.Max, point);
        }
        return box;
    }
};

TEST_P(GoldLabelsOnAFullBoardTest, LabelsNeitherCoverEachOtherNorRiseAboveTheBoard) {
    _game.Scene().Screen().SetSize(GetParam().Width, GetParam().Height);
    std::vector<int> full(25);
    for (int slot = 0; slot < 25; ++slot) {
        full[slot] = slot;
    }
    Open(full);
    const float top = GoldComp::RiseAt(GoldComp::PopSteps - 1);
    // The island's top face ends 2.9 beyond the board's middle row.
    const float farEdge = TheCamera().WorldToScreenPoint({2.0f, 0.0f, 4.9f}).y;
    for (int a = 0; a < 25; ++a) {
        ScreenBox highest = LabelOnScreen(TreeAt(a), top);
        EXPECT_GT(highest.Min.y, farEdge) << "slot " << a;
        for (int b = 0; b < 25; ++b) {
            for (const float riseOfB : {0.0f, top}) {
                if (b != a) {
                    EXPECT_FALSE(highest.Overlaps(LabelOnScreen(TreeAt(b), riseOfB)))
                        << "slot " << a << " at the top of its pop, slot " << b << " " << riseOfB << " up";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, GoldLabelsOnAFullBoardTest,
                         ::testing::Values(LabelWindow{"Phone", 540, 960}, LabelWindow{"Desktop", 1280, 720}),
                         ::testing::PrintToStringParamName());

// The coin of each pop sounds on the source of the slot under the tree as it stands then; a tree
// dragged beyond the board's edge sounds the nearest edge slot.
struct OffBoard {
    const char* Name;
    glm::vec3 Position;
    int Slot;
};

void PrintTo(const OffBoard& c, std::ostream* out) {
    *out << c.Name;
}

class GoldLabelCoinTest : public GoldLabelSceneTest, public ::testing::WithParamInterface<OffBoard> {};

TEST_P(GoldLabelCoinTest, PopSoundsTheCoinOfTheNearestSlot) {
    // The sapling, the board's only tree: no other label sounds a coin.
    Platform::GameObject& tree = OpenWithOnlyTheSapling();
    tree.SetPosition(GetParam().Position);
    std::vector<Platform::AudioSource*> coins;
    Platform::GameObject& manager = AudioManager::Instance().GameObject();
    for (const auto& child : manager.Children()) {
        if (auto* source = child->GetComponent<Platform::AudioSource>()) {
            coins.push_back(source);
        }
    }
    ASSERT_EQ(coins.size(), 25u);
    ASSERT_GT(FramesUntilShown(tree, 60), 0);
    for (int slot = 0; slot < 25; ++slot) {
        EXPECT_EQ(coins[static_cast<std::size_t>(slot)]->IsPlaying(), slot == GetParam().Slot)
            << "slot " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, GoldLabelCoinTest,
                         ::testing::Values(OffBoard{"OnItsSlot", {2.0f, 0.0f, 2.0f}, 12},
                                           OffBoard{"PastTheFarCorner", {6.4f, 0.3f, -1.7f}, 20},
                                           OffBoard{"LeftOfTheBoard", {-3.0f, 0.0f, 2.6f}, 2},
                                           OffBoard{"BeyondTheFrontEdge", {1.5f, 0.0f, 9.0f}, 9},
                                           OffBoard{"JustOffTheFirstSlot", {-0.2f, 0.0f, -0.2f}, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
