#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/ParticleSystem.h"
#include "Source/Action/Game.h"
#include "Source/Action/ParticleEffects.h"
#include "Source/Comps/ScalerComp.h"
#include "Source/SC/S.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using BoardEffectsSceneTest = GameSceneTest;

const glm::vec3 Parked = ParticleEffects::ParkingPosition;

// The merge copies: the children of the ParticleEffects object that are not the add-tree copy.
std::vector<Platform::GameObject*> MergeCopies(const ParticleEffects& effects) {
    // Keeps the order of the children, which the test of three bursts relies on when it compares
    // positions with places one by one.
    std::vector<Platform::GameObject*> copies;
    for (const auto& child : effects.GameObject().Children()) {
        if (child.get() != effects.AddTreeEffect()) {
            copies.push_back(child.get());
        }
    }
    return copies;
}

// Expects a particle system on the object itself; the ring below a merge copy is not asked about.
bool Playing(const Platform::GameObject& effect) {
    return effect.GetComponent<Platform::ParticleSystem>()->IsPlaying();
}

TEST_F(BoardEffectsSceneTest, TheSceneMakesThreeParkedMergeCopiesAndOneInactiveAddTreeCopy) {
    // A later run plants a sapling at once, with its puff: three seconds on, the puff is over and
    // the next sapling is still seven seconds away.
    SetEarlierRun(Record(Board({{0, 0}, {1, 1}, {2, 2}}), 0, 60));
    // The game is created after the earlier run is written, since it reads the store it is given.
    GameScene game(*_store);
    game.Start();
    game.Step(90);
    ParticleEffects& effects = ParticleEffects::Instance();
    const std::vector<Platform::GameObject*> copies = MergeCopies(effects);
    ASSERT_EQ(copies.size(), 3u);
    ASSERT_EQ(effects.IdleMergeEffects().size(), 3u);
    for (Platform::GameObject* copy : copies) {
        EXPECT_TRUE(copy->ActiveInHierarchy());
        EXPECT_EQ(copy->Position(), Parked);
        EXPECT_FALSE(Playing(*copy));
    }
    ASSERT_NE(effects.AddTreeEffect(), nullptr);
    EXPECT_FALSE(effects.AddTreeEffect()->ActiveSelf());
}

TEST_F(BoardEffectsSceneTest, ThreeMergesShowThreeBurstsAtOnceAndAFourthShowsNone) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    ParticleEffects& effects = ParticleEffects::Instance();
    const std::vector<glm::vec3> places{S::IndexToPosition(3), S::IndexToPosition(12),
                                        S::IndexToPosition(24)};
    // No frame is stepped between the three, so each routine must have taken its copy out of the
    // idle list before its first wait. Otherwise all three would find the same copy.
    for (const glm::vec3& place : places) {
        effects.StartRoutine(effects.PlayMergeParticleEffect(place));
    }
    EXPECT_TRUE(effects.IdleMergeEffects().empty());
    std::set<const Platform::GameObject*> placed;
    for (Platform::GameObject* copy : MergeCopies(effects)) {
        EXPECT_TRUE(Playing(*copy));
        EXPECT_NE(copy->Position(), Parked);
        placed.insert(copy);
    }
    EXPECT_EQ(placed.size(), 3u);
    std::vector<glm::vec3> positions;
    for (Platform::GameObject* copy : MergeCopies(effects)) {
        positions.push_back(copy->Position());
    }
    // The copies are handed out in the order of the children: the first burst takes the first
    // copy, and so on. A set of three different objects alone would not show that each has its own
    // place.
    EXPECT_EQ(positions, places);

    // The fourth finds no idle copy: nothing moves, nothing more plays.
    effects.StartRoutine(effects.PlayMergeParticleEffect(S::IndexToPosition(0)));
    for (Platform::GameObject* copy : MergeCopies(effects)) {
        EXPECT_NE(copy->Position(), S::IndexToPosition(0));
    }
    EXPECT_TRUE(effects.IdleMergeEffects().empty());

    game.Step(2);
    for (Platform::GameObject* copy : MergeCopies(effects)) {
        EXPECT_TRUE(Playing(*copy)) << "a burst lasts longer than two frames";
    }
    // A burst ends within two seconds; then its copy is parked, active, and idle again.
    game.Step(60);
    EXPECT_EQ(effects.IdleMergeEffects().size(), 3u);
    for (Platform::GameObject* copy : MergeCopies(effects)) {
        EXPECT_FALSE(Playing(*copy));
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(copy->Position(), Parked);
    }
    // And they serve again.
    effects.StartRoutine(effects.PlayMergeParticleEffect(S::IndexToPosition(7)));
    // One burst after the pool was full again takes one copy and leaves two, so a parked copy is
    // really reused.
    EXPECT_EQ(effects.IdleMergeEffects().size(), 2u);
}

const Platform::ParticleSystem* ChildSystem(const Platform::GameObject& effect, const std::string& name) {
    for (const auto& child : effect.Children()) {
        if (child->Name() == name) {
            return child->GetComponent<Platform::ParticleSystem>();
        }
    }
    return nullptr;
}

// Leaves (solid discs) with star sparkles, a ring and a flash that start with them; the ring and the
// flash are short, gone long before the leaves have fallen. The burst draws as many random numbers
// as it always did (28 leaves from ranges, 12 particles of fixed settings), so that a seed still
// plays the same game.
TEST_F(BoardEffectsSceneTest, TheMergeBurstIsLeavesAndSparklesWithARingThatStartsWithIt) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    ParticleEffects& effects = ParticleEffects::Instance();
    effects.StartRoutine(effects.PlayMergeParticleEffect(S::IndexToPosition(12)));
    game.Step(2);
    Platform::GameObject* copy = MergeCopies(effects).front();
    const auto* leaves = copy->GetComponent<Platform::ParticleSystem>();
    const auto* sparkles = ChildSystem(*copy, "Sparkles");
    const auto* ring = ChildSystem(*copy, "Ring");
    const auto* flash = ChildSystem(*copy, "Flash");
    ASSERT_NE(sparkles, nullptr);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(leaves->Shape, Platform::ParticleShape::Disc);
    EXPECT_EQ(sparkles->Shape, Platform::ParticleShape::Star);
    EXPECT_EQ(ring->Shape, Platform::ParticleShape::Ring);
    const std::size_t count = leaves->Particles().size() + sparkles->Particles().size() +
                              ring->Particles().size() + flash->Particles().size();
    EXPECT_GE(count, 24u);
    EXPECT_LE(count, 40u);
    EXPECT_FALSE(ring->Particles().empty());
    EXPECT_FALSE(flash->Particles().empty());
    game.Step(10);
    EXPECT_FALSE(ring->IsPlaying());
    EXPECT_FALSE(flash->IsPlaying());
    EXPECT_TRUE(leaves->IsPlaying());
}

TEST_F(BoardEffectsSceneTest, TwoTreesAddedInOneFrameLeaveTheAddTreeEffectAtTheSecondSlot) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    ParticleEffects& effects = ParticleEffects::Instance();
    // The first run's two lesson trees were planted, in slots 8 and 13, before the first frame.
    Platform::GameObject* addTree = effects.AddTreeEffect();
    EXPECT_TRUE(addTree->ActiveSelf());
    EXPECT_EQ(addTree->Position(), S::IndexToPosition(13));
    EXPECT_TRUE(Playing(*addTree));
    EXPECT_EQ(_log.CountText("Playing add tree part effects"), 4u);
    game.Step(1);
    EXPECT_EQ(addTree->Position(), S::IndexToPosition(13));
    // Twelve particles are those of one puff. The second planting started the effect anew at its
    // own slot and did not add to the first puff, which would have made more.
    EXPECT_EQ(addTree->GetComponent<Platform::ParticleSystem>()->Particles().size(), 12u);
    game.Step(60);
    EXPECT_FALSE(addTree->ActiveSelf());
    EXPECT_EQ(effects.GameObject().Children().size(), 4u) << "no copy is made after start-up";
}

TEST_F(BoardEffectsSceneTest, AnAddTreeRequestWhileItPlaysMovesTheSameEffectAndPlaysItThere) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    ParticleEffects& effects = ParticleEffects::Instance();
    // The second request comes five frames after the first, while the first puff still plays. The
    // routine of the first then ends before the second puff does, and must not hide the shared
    // copy at its own end.
    effects.PlayAddTreeParticleEffect(S::IndexToPosition(0));
    game.Step(5);
    effects.PlayAddTreeParticleEffect(S::IndexToPosition(24));
    Platform::GameObject* addTree = effects.AddTreeEffect();
    EXPECT_EQ(addTree->Position(), S::IndexToPosition(24));
    const auto* system = addTree->GetComponent<Platform::ParticleSystem>();
    EXPECT_LT(system->Time(), 0.01f) << "played from the start again";
    // Neither routine hides it while the second burst plays.
    for (int frame = 0; frame < 60 && system->IsPlaying(); ++frame) {
        EXPECT_TRUE(addTree->ActiveSelf());
        game.Step(1);
    }
    game.Step(1);
    EXPECT_FALSE(addTree->ActiveSelf());
}

// The merge copies that have left their parking place.
std::vector<Platform::GameObject*> PlacedMergeCopies(const ParticleEffects& effects) {
    std::vector<Platform::GameObject*> placed;
    for (Platform::GameObject* copy : MergeCopies(effects)) {
        if (copy->Position() != Parked) {
            placed.push_back(copy);
        }
    }
    return placed;
}

// A drop of the tree on `From` onto `To`: a merge bursts where the new tree stands, on the slot it
// was dropped on, not where the dragged tree came from; a swap or a move bursts nowhere.
TEST_F(BoardEffectsSceneTest, AMergeBurstsOnTheSlotDroppedOnAndNoOtherDropBursts) {
    struct Case {
        const char* Drop;
        int From;
        int To;
        bool Merges;
    };
    const Case cases[] = {
        {"a merge towards the far corner", 3, 17, true},
        {"a merge back towards the near one", 17, 3, true},
        {"a swap of two levels", 3, 20, false},
        {"a move to an empty slot", 3, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Drop);
        _store = Platform::PreferenceStore::OpenInMemory();
        SetEarlierRun(Record(Board({{3, 2}, {17, 2}, {20, 5}}), 0, 0));
        GameScene game(*_store);
        game.Start();
        game.Step(1);
        ParticleEffects& effects = ParticleEffects::Instance();
        ASSERT_TRUE(PlacedMergeCopies(effects).empty());

        game.TheGame().TreeViewMove.Invoke(c.From, c.To);
        game.Step(1);
        const std::vector<Platform::GameObject*> placed = PlacedMergeCopies(effects);
        if (!c.Merges) {
            EXPECT_TRUE(placed.empty());
            continue;
        }
        ASSERT_EQ(game.Board()[static_cast<std::size_t>(c.To)], 3);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed.front()->Position(), S::IndexToPosition(c.To))
            << "it bursts at slot " << S::PositionToIndex(placed.front()->Position());
        EXPECT_TRUE(Playing(*placed.front()));
    }
}

// A ScalerComp on an object of the real scene, started as a scene object would.
class ScalerCompSceneTest : public GameSceneTest {
protected:
    ScalerCompSceneTest() {
        _game.Start();
        _game.Step(1);
        Platform::GameObject& object = _game.Scene().CreateObject("Swelling");
        _scaler = &object.AddComponent<ScalerComp>();
    }

    float Scale() const { return _scaler->GameObject().LocalScale().x; }

    // Created from the base fixture's store before the constructor's body runs, and destroyed
    // before that store is. A test of this fixture therefore always gets a game that has already
    // started.
    GameScene _game{*_store};
    // Owned by the scene in _game and valid only as long as that is.
    ScalerComp* _scaler = nullptr;
};

TEST_F(ScalerCompSceneTest, SwellsAStepAFrameToItsTopThenShrinksToItsEnd) {
    _scaler->StartRoutine(_scaler->ScaleRoutine(0.25f, 2.0f, 0.5f));
    EXPECT_TRUE(_scaler->IsRunning);
    // The first value is taken without a frame, because starting the routine already makes the
    // first step, from 1 to 1.25.
    std::vector<float> scales{Scale()};
    while (_scaler->IsRunning && scales.size() < 100) {
        _game.Step(1);
        scales.push_back(Scale());
    }
    // 1.25 at once, then a step a frame up to the top and down to the end, which the last frame sets.
    const std::vector<float> expected{1.25f, 1.5f, 1.75f, 2.0f, 1.75f, 1.5f, 1.25f, 1.0f, 0.75f, 0.5f, 0.5f};
    EXPECT_EQ(scales, expected);
    EXPECT_FALSE(_scaler->IsRunning);
    const glm::vec3 scale = _scaler->GameObject().LocalScale();
    EXPECT_EQ(scale, glm::vec3(0.5f));
}

TEST_F(ScalerCompSceneTest, StepsThatOvershootEndExactlyOnTheirScale) {
    // From 1 in steps of 0.25 the scale passes 1.5 and would come to 1.75, beyond the end of 1.6.
    // On the way down, 1.6 less 0.4 is 1.2, and the next step would fall to 0.8, below 1.1. Both
    // routines must finish on the end itself.
    _scaler->StartRoutine(_scaler->ScaleUpRoutine(Platform::Ref(_scaler->GameObject()), 1.6f, 0.25f));
    _game.Step(3);
    EXPECT_EQ(_scaler->GameObject().LocalScale(), glm::vec3(1.6f));
    _scaler->StartRoutine(_scaler->ScaleDownRoutine(Platform::Ref(_scaler->GameObject()), 1.1f, 0.4f));
    _game.Step(2);
    EXPECT_EQ(_scaler->GameObject().LocalScale(), glm::vec3(1.1f));
}

TEST_F(ScalerCompSceneTest, AScaleAlreadyAtOrPastTheEndIsSetAtOnceWithoutAFrame) {
    // The axes differ on purpose: x is already past the end of 2 while y is below it. The end is
    // nevertheless set on all three at once.
    _scaler->GameObject().SetLocalScale(glm::vec3(3.0f, 1.0f, 2.0f));
    _scaler->StartRoutine(_scaler->ScaleUpRoutine(Platform::Ref(_scaler->GameObject()), 2.0f, 0.1f));
    EXPECT_EQ(_scaler->GameObject().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(_scaler->RoutineCount(), 0u);
    // Shrinking to 2.5 from 2 has nothing to shrink, yet the end scale is still set, so the object
    // grows from 2 to 2.5.
    _scaler->StartRoutine(_scaler->ScaleDownRoutine(Platform::Ref(_scaler->GameObject()), 2.5f, 0.1f));
    EXPECT_EQ(_scaler->GameObject().LocalScale(), glm::vec3(2.5f));
    EXPECT_EQ(_scaler->RoutineCount(), 0u);
}

// A step of zero or less would never reach the end: the end scale is set at once and the routine
// is over, with a line in the log.
TEST_F(ScalerCompSceneTest, AStepOfZeroOrLessSetsTheEndScaleAtOnce) {
    // NaN belongs with zero and negative steps, but every ordered comparison with it is false, so
    // a test for "step <= 0" alone would let it through to a loop without end.
    for (const float step : {0.0f, -0.25f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(step);
        _scaler->GameObject().SetLocalScale(glm::vec3(1.0f));
        _scaler->StartRoutine(_scaler->ScaleUpRoutine(Platform::Ref(_scaler->GameObject()), 2.0f, step));
        EXPECT_EQ(_scaler->GameObject().LocalScale(), glm::vec3(2.0f));
        EXPECT_EQ(_scaler->RoutineCount(), 0u);
        _scaler->StartRoutine(_scaler->ScaleDownRoutine(Platform::Ref(_scaler->GameObject()), 0.5f, step));
        EXPECT_EQ(_scaler->GameObject().LocalScale(), glm::vec3(0.5f));
        EXPECT_EQ(_scaler->RoutineCount(), 0u);
        // The whole swell ends too, and a later one may start.
        _scaler->StartRoutine(_scaler->ScaleRoutine(step, 3.0f, 1.5f));
        EXPECT_EQ(_scaler->GameObject().LocalScale(), glm::vec3(1.5f));
        EXPECT_FALSE(_scaler->IsRunning);
    }
    const auto endless = std::ranges::count_if(_log.Entries(), [](const Platform::LogEntry& entry) {
        return entry.Text.find("on Swelling never ends") != std::string::npos;
    });
    // Three steps with four lines each: one for the growing, one for the shrinking, and two for
    // the swell, which does both.
    EXPECT_EQ(endless, 12);
}

TEST_F(ScalerCompSceneTest, ASecondScaleRoutineWhileOneRunsChangesNothing) {
    _scaler->StartRoutine(_scaler->ScaleRoutine(0.1f, 1.5f, 1.0f));
    _game.Step(2);
    const float midway = Scale();
    _scaler->StartRoutine(_scaler->ScaleRoutine(1.0f, 9.0f, 0.1f));
    // The refused routine would have jumped by a whole 1.0 at its start, so an unchanged scale
    // shows that it did not make even its first step.
    EXPECT_EQ(Scale(), midway);
    EXPECT_TRUE(_scaler->IsRunning);
    // Five steps up to 1.5 and five down to 1 fit easily into these frames. The end at 1, and not
    // at 0.1, shows that the first routine ran on with its own values.
    _game.Step(30);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(_scaler->IsRunning);
}

TEST_F(ScalerCompSceneTest, ARoutineStoppedOnTheWayLeavesItRunning) {
    _scaler->StartRoutine(_scaler->ScaleRoutine(0.1f, 2.0f, 1.0f));
    _game.Step(2);
    // Deactivating the object stops its routines where they stand, and activating it does not
    // bring them back. The part of the swell that would clear IsRunning is not reached, so the
    // flag stays set.
    _scaler->GameObject().SetActive(false);
    _scaler->GameObject().SetActive(true);
    EXPECT_TRUE(_scaler->IsRunning);
    _scaler->StartRoutine(_scaler->ScaleRoutine(0.1f, 2.0f, 1.0f));
    EXPECT_EQ(_scaler->RoutineCount(), 0u) << "refused: the stopped one still counts as running";
}

} // namespace
