#include "Platform/Audio/PlayRecord.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/ParticleSystem.h"
#include "Platform/Ui/RectTransform.h"
#include "Source/Action/Game.h"
#include "Source/Action/ParticleEffects.h"
#include "Source/Action/TreeColours.h"
#include "Source/Action/View.h"
#include "Source/Comps/PopInUi.h"
#include "Source/Comps/ScalerComp.h"
#include "Source/Comps/TreeComp.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/Discover.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Scenes/SceneWidgets.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The model under a tree object: the child that swells.
Platform::GameObject& ModelOf(TreeComp& tree) {
    auto* scaler = tree.GameObject().GetComponentInChildren<ScalerComp>(true);
    EXPECT_NE(scaler, nullptr) << tree.GameObject().Name();
    return scaler->GameObject();
}

float ModelScale(TreeComp& tree) {
    return ModelOf(tree).LocalScale().x;
}

class MergeCelebration : public GameSceneTest {
protected:
    // A later run with two trees of `level` on slots 11 and 12 and every level up to `known`
    // reached, one frame in.
    GameScene& OpenWith(std::optional<GameScene>& game, int level, int known) {
        SetEarlierRun(Record(Board({{11, level}, {12, level}}), 0, 0));
        _store->SetInt(C::KeyLastUnlockedTree, known);
        game.emplace(*_store);
        game->Start();
        game->Step(1);
        return *game;
    }
};

// The new tree grows from a third of its size past it and settles on it within about a third of a
// second; the frames run up, then down, never back up.
TEST_F(MergeCelebration, TheNewTreeSwellsInWithASlightOvershootAndSettlesAtItsSize) {
    std::optional<GameScene> scene;
    GameScene& game = OpenWith(scene, 3, 25);
    TreeComp& standing = *game.TheView().TreeObjAt(12);
    const float size = ModelScale(standing);

    game.TheGame().TreeViewMove.Invoke(11, 12);
    TreeComp& merged = *game.TheView().TreeObjAt(12);
    std::vector<float> scales{ModelScale(merged) / size};
    for (int frame = 0; frame < 20; ++frame) {
        game.Step(1);
        scales.push_back(ModelScale(merged) / size);
    }
    EXPECT_LE(scales.front(), 0.45f) << "small in the frame of the merge";
    const auto peak = std::max_element(scales.begin(), scales.end());
    EXPECT_GT(*peak, 1.05f);
    EXPECT_LT(*peak, 1.15f) << "a slight overshoot, not a jump";
    EXPECT_TRUE(std::is_sorted(scales.begin(), peak + 1));
    EXPECT_TRUE(std::is_sorted(peak, scales.end(), std::greater<>()) ||
                std::is_sorted(peak + 1, scales.end()))
        << "down to its size, then still";
    const auto settled = std::find(scales.begin(), scales.end(), 1.0f);
    ASSERT_NE(settled, scales.end()) << "it ends on its size exactly";
    EXPECT_LE(settled - scales.begin(), 12) << "within about a third of a second";
    EXPECT_TRUE(std::all_of(settled, scales.end(), [](float s) { return s == 1.0f; }));
    EXPECT_FALSE(merged.GameObject().GetComponentInChildren<ScalerComp>()->IsRunning);
}

// A tree merged on before its swell is over goes back to its pool; when the pool hands it out again
// it stands at its size, and its next swell runs in full.
TEST_F(MergeCelebration, ATreeMergedOnMidSwellComesBackAtItsSizeAndSwellsAgain) {
    std::optional<GameScene> scene;
    SetEarlierRun(Record(Board({{10, 0}, {11, 0}, {12, 1}, {13, 0}, {14, 0}}), 0, 0));
    _store->SetInt(C::KeyLastUnlockedTree, 25);
    scene.emplace(*_store);
    GameScene& game = *scene;
    game.Start();
    game.Step(1);
    const float size = ModelScale(*game.TheView().TreeObjAt(12));

    game.TheGame().TreeViewMove.Invoke(10, 11);
    TreeComp& young = *game.TheView().TreeObjAt(11);
    game.Step(3);
    ASSERT_LT(ModelScale(young), size);
    game.TheGame().TreeViewMove.Invoke(12, 11);
    ASSERT_NE(game.TheView().TreeObjAt(11), &young);
    EXPECT_EQ(ModelScale(young), size) << "parked at its size";

    // The pool of level 1 hands the same object out again for the next merge into level 1.
    game.TheGame().TreeViewMove.Invoke(13, 14);
    ASSERT_EQ(game.TheView().TreeObjAt(14), &young);
    EXPECT_LT(ModelScale(young), size * 0.5f) << "a new swell starts small";
    game.Step(20);
    EXPECT_EQ(ModelScale(young), size);
}

// The burst's leaves are the new tree's colours, not one green for every tree: a maple throws
// orange and red, a crystal tree cyan.
TEST_F(MergeCelebration, TheBurstTakesTheNewTreesOwnColours) {
    struct Case {
        const char* Tree;
        int Level;
        // Which channel leads in the burst's first, heaviest colour.
        bool RedOverGreen;
        bool BlueOverRed;
    };
    const Case cases[] = {
        {"a seedling", 0, false, false},
        {"the maple", 9, true, false},
        {"the crystal tree", 17, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tree);
        _store = Platform::PreferenceStore::OpenInMemory();
        std::optional<GameScene> scene;
        GameScene& game = OpenWith(scene, c.Level, 25);
        game.TheGame().TreeViewMove.Invoke(11, 12);
        TreeComp& merged = *game.TheView().TreeObjAt(12);
        const std::vector<glm::vec4> colours = TreeColours::Of(ModelOf(merged));
        ASSERT_GE(colours.size(), 2u);

        Platform::GameObject* burst = nullptr;
        for (const auto& copy : ParticleEffects::Instance().GameObject().Children()) {
            if (copy->Position() == S::IndexToPosition(12)) {
                burst = copy.get();
            }
        }
        ASSERT_NE(burst, nullptr);
        const auto& leaves = *burst->GetComponent<Platform::ParticleSystem>();
        EXPECT_EQ(leaves.StartColours, colours);
        ASSERT_GE(leaves.Particles().size(), 24u);
        for (std::size_t i = 0; i < leaves.Particles().size(); ++i) {
            EXPECT_EQ(glm::vec3(leaves.Particles()[i].Colour), glm::vec3(colours[i % colours.size()])) << i;
        }
        const glm::vec4& first = colours.front();
        EXPECT_EQ(first.x > first.y, c.RedOverGreen);
        EXPECT_EQ(first.z > first.x, c.BlueOverRed);
    }
}

// Two colours of the model that a player would take for one are one colour of the burst; an object
// without a mesh gives none.
TEST_F(MergeCelebration, TreeColoursAreDistinctAndNoneWithoutAModel) {
    std::optional<GameScene> scene;
    GameScene& game = OpenWith(scene, 4, 25);
    for (int level = 0; level <= 25; ++level) {
        SCOPED_TRACE(level);
        TreeComp& tree = game.TheView().GetTreeObj(level);
        const std::vector<glm::vec4> colours = tree.Colours();
        EXPECT_GE(colours.size(), 1u);
        EXPECT_LE(colours.size(), static_cast<std::size_t>(TreeColours::MaxColours));
        for (std::size_t a = 0; a < colours.size(); ++a) {
            EXPECT_EQ(colours[a].w, 1.0f);
            for (std::size_t b = a + 1; b < colours.size(); ++b) {
                EXPECT_GE(glm::distance(glm::vec3(colours[a]), glm::vec3(colours[b])), TreeColours::Distinct)
                    << a << " " << b;
            }
        }
        game.TheView().RecycleTreeObj(tree);
    }
    EXPECT_TRUE(TreeColours::Of(game.Scene().CreateObject("Bare")).empty());
}

const Platform::PlayRecord* PlayOf(GameScene& game, const std::string& clip) {
    for (const Platform::PlayRecord& play : game.Player().Host().HeadlessAudio().Plays()) {
        if (play.Clip == clip) {
            return &play;
        }
    }
    return nullptr;
}

Platform::Ui::RectTransform& RectOf(GameScene& game, const std::string& name) {
    return *SceneWidgets::Named(game, name).GetComponent<Platform::Ui::RectTransform>();
}

// A first merge into a level: the card is in the game's state in the frame of the merge, but it is
// drawn only once the merge has been seen, popping in; its fanfare comes with it, frames after the
// merge's chime.
TEST_F(MergeCelebration, TheCardIsThereAtOnceButPopsInAfterTheMergeWithItsFanfare) {
    std::optional<GameScene> scene;
    GameScene& game = OpenWith(scene, 4, 4);
    Discover& card = game.TheDiscover();
    ASSERT_FALSE(card.DiscoverPanel->ActiveInHierarchy());

    game.TheGame().TreeViewMove.Invoke(11, 12);
    ASSERT_TRUE(card.DiscoverPanel->ActiveInHierarchy());
    Platform::Ui::RectTransform& backdrop = RectOf(game, "DiscoverPanel");
    Platform::Ui::RectTransform& face = RectOf(game, "CardFace");
    EXPECT_EQ(card.LastShownLevel(), 5);
    game.Step(1);
    EXPECT_EQ(backdrop.Alpha(), 0.0f) << "unseen in the frame of the merge";

    const Platform::PlayRecord* chime = PlayOf(game, "Sounds/Merge");
    const Platform::PlayRecord* fanfare = PlayOf(game, "Sounds/Discover");
    ASSERT_NE(chime, nullptr);
    ASSERT_NE(fanfare, nullptr);
    const double chimeFrame = chime->StartTime * 30.0;
    const double fanfareFrame = fanfare->StartTime * 30.0;
    EXPECT_GE(fanfareFrame - chimeFrame, 9.0) << "the chime is heard first, on its own";

    std::vector<float> faceScales;
    std::vector<float> alphas;
    for (int frame = 0; frame < 45; ++frame) {
        game.Step(1);
        faceScales.push_back(face.Scale());
        alphas.push_back(backdrop.Alpha());
    }
    // Unseen while the tree swells and a moment after, so that the new tree is seen; then it fades
    // in and grows past its size and back.
    EXPECT_EQ(alphas[15], 0.0f);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_GT(*std::max_element(faceScales.begin(), faceScales.end()), 1.0f);
    EXPECT_LT(*std::min_element(faceScales.begin(), faceScales.end()), 0.7f);
    EXPECT_EQ(alphas.back(), 1.0f);
    EXPECT_EQ(faceScales.back(), 1.0f);
    EXPECT_FALSE(face.GameObject().GetComponent<PopInUi>()->Popping());
    const double poppedAt = fanfare->StartTime;
    EXPECT_GE(poppedAt, 0.6) << "the fanfare starts as the card shows, not with the merge";

    // Closed and shown again, it pops in anew.
    card.DiscoverPanel->SetActive(false);
    EXPECT_EQ(face.Scale(), 1.0f);
    card.ShowDiscoverCard(7);
    game.Step(1);
    EXPECT_EQ(backdrop.Alpha(), 0.0f);
    EXPECT_LT(face.Scale(), 1.0f);
}

} // namespace
