/*
 * Checks the life of particle systems in a headless scene: when bursts go off, how particles move,
 * change and die, and what stops a system or refuses to start it. Play emits the burst due at time
 * zero at once, so the state before the first Step is already worth checking; stepping the player
 * then ages the particles by 1/30 s a frame. Most expected numbers are frame counts worked out
 * from burst times and lifetimes. The last test also counts allocations while systems are
 * replayed.
 */
#include "Bench/Support/AllocationCounter.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/ParticleSystem.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Compares axis by axis, not by distance. The comparison is strict, so a tolerance of zero would
// reject even equal vectors.
bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, tolerance));
}

// A started headless scene at 30 frames a second; Play comes before each frame's updates.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { player.Start(); }

    // Gravity is set to zero so that a particle moves by its launch speed alone; tests about
    // falling set it again. The system does not play until Play is called.
    ParticleSystem& MakeSystem(const std::string& name = "Burst", GameObject* parent = nullptr) {
        ParticleSystem& system = scene.CreateObject(name, parent).AddComponent<ParticleSystem>();
        system.Gravity = glm::vec3(0.0f);
        return system;
    }

    // The first entry is the count after one step, not the count right after Play. Some tests call
    // this merely to advance the frames and drop the result.
    std::vector<std::size_t> CountsOverSteps(ParticleSystem& system, int steps) {
        std::vector<std::size_t> counts;
        for (int i = 0; i < steps; ++i) {
            player.Step(1);
            counts.push_back(system.Particles().size());
        }
        return counts;
    }

    // Must stay declared before scene, which is a reference obtained from it during construction.
    HeadlessPlayer player{{.Seed = 7}};
    Scene& scene = player.Scene();
};

// A system plays until both its duration is over and its last particle is dead. A life of 0.95 s
// is 28.5 frames, so the particles are seen after step 28 and gone after step 29. The late burst
// at 0.41 s (12.3 frames) appears at step 13 and its life counts from that frame: 13 + 29 = 42.
// With a life of 0.21 s the particles are gone at step 7, yet the duration of 0.49 s (14.7 frames)
// keeps the system playing until step 15.
TEST_F(ParticleSystemTest, PlaysFromPlayUntilItsLastParticleHasDied) {
    // Frames are 1/30 s; times sit between frames so that no rounding decides a case.
    struct Case {
        const char* Name;
        std::vector<ParticleBurst> Bursts;
        float Lifetime;
        float Duration;
        // The first step after which IsPlaying is false.
        int StopsAtStep;
        // (step, live particles after it)
        std::vector<std::pair<int, std::size_t>> Counts;
    };
    const Case cases[] = {
        {"one burst outlives the duration", {{0.0f, 12}}, 0.95f, 0.49f, 29, {{0, 12}, {28, 12}, {29, 0}}},
        {"a late burst keeps it playing",
         {{0.0f, 8}, {0.41f, 4}},
         0.95f,
         0.49f,
         42,
         {{0, 8}, {12, 8}, {13, 12}, {28, 12}, {29, 4}, {41, 4}, {42, 0}}},
        {"particles die before the duration ends", {{0.0f, 5}}, 0.21f, 0.49f, 15, {{0, 5}, {6, 5}, {7, 0}}},
        {"no particles at all", {}, 0.5f, 0.49f, 15, {{0, 0}, {14, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ParticleSystem& system = MakeSystem(c.Name);
        system.Bursts = c.Bursts;
        system.Lifetime = {c.Lifetime, c.Lifetime};
        system.Duration = c.Duration;
        EXPECT_FALSE(system.IsPlaying());
        system.Play();
        // Entry 0 is the state straight after Play, so from here on an index equals the number of
        // steps taken.
        std::vector<std::size_t> counts{system.Particles().size()};
        std::vector<bool> playing{system.IsPlaying()};
        // Three steps beyond the expected end show that the system stays stopped and does not
        // loop.
        for (int step = 1; step <= c.StopsAtStep + 3; ++step) {
            player.Step(1);
            counts.push_back(system.Particles().size());
            playing.push_back(system.IsPlaying());
        }
        for (int step = 0; step <= c.StopsAtStep + 3; ++step) {
            EXPECT_EQ(playing[static_cast<std::size_t>(step)], step < c.StopsAtStep) << "after step " << step;
        }
        for (const auto& [step, count] : c.Counts) {
            EXPECT_EQ(counts[static_cast<std::size_t>(step)], count) << "after step " << step;
        }
        EXPECT_FALSE(system.IsEmitting());
    }
}

// The burst at 0.11 s (3.3 frames) goes off at step 4, so five steps give 6 + 3 = 9 particles. The
// second Play drops all nine, emits the first six anew and sets the clock back, so the late burst
// comes at its fourth step again.
TEST_F(ParticleSystemTest, PlayStartsOverAndTheNextPlayRestartsTheBursts) {
    ParticleSystem& system = MakeSystem();
    system.Bursts = {{0.0f, 6}, {0.11f, 3}};
    system.Duration = 0.3f;
    system.Play();
    CountsOverSteps(system, 5);
    ASSERT_EQ(system.Particles().size(), 9u);
    system.Play();
    EXPECT_EQ(system.Particles().size(), 6u);
    EXPECT_FLOAT_EQ(system.Time(), 0.0f);
    // Age zero throughout shows that the six are new particles and not survivors of the first run.
    EXPECT_TRUE(std::ranges::all_of(system.Particles(), [](const Particle& p) { return p.Age == 0.0f; }));
    EXPECT_EQ(CountsOverSteps(system, 4), (std::vector<std::size_t>{6, 6, 6, 9}));
}

// A life of 0.12 s (3.6 frames) ends at the fourth step after birth. The second burst comes at
// step 2, the first eight die at step 4, the third burst comes at step 5 and fills 2 up to 10, and
// the two from the second burst die at step 6, leaving 8. Particles that find no room are dropped,
// not queued: the room freed at steps 4 and 6 is not filled by leftovers.
TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsCapacity) {
    ParticleSystem& system = MakeSystem();
    system.SetMaxParticles(10);
    system.Bursts = {{0.0f, 8}, {0.05f, 8}, {0.15f, 30}};
    system.Lifetime = {0.12f, 0.12f};
    system.Duration = 0.3f;
    system.Play();
    EXPECT_EQ(system.Particles().size(), 8u);
    // The second burst fits only two; once the first eight have died the third fills the room again.
    EXPECT_EQ(CountsOverSteps(system, 8), (std::vector<std::size_t>{8, 10, 10, 2, 10, 8, 8, 8}));
    EXPECT_EQ(system.MaxParticles(), 10);
    // A refused capacity throws and leaves the previous one in force, as the last check shows.
    EXPECT_THROW(system.SetMaxParticles(0), std::invalid_argument);
    EXPECT_THROW(system.SetMaxParticles(ParticleSystem::MaxCapacity + 1), std::invalid_argument);
    EXPECT_EQ(system.MaxParticles(), 10);
}

// Stop differs from running out of duration: living particles vanish at once instead of finishing
// their lives. The ten steps afterwards run well past 0.2 s, when the second burst would have been
// due.
TEST_F(ParticleSystemTest, StopDropsEveryParticleAndEndsTheBursts) {
    ParticleSystem& system = MakeSystem();
    system.Bursts = {{0.0f, 6}, {0.2f, 6}};
    system.Play();
    CountsOverSteps(system, 3);
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.Particles().empty());
    // The burst due later does not go off.
    EXPECT_EQ(CountsOverSteps(system, 10), std::vector<std::size_t>(10, 0));
    EXPECT_FALSE(system.IsPlaying());
    system.Play();
    EXPECT_EQ(system.Particles().size(), 6u);
}

// The object moves after the first step, between the two bursts: the one at 0.09 s (2.7 frames)
// goes off at step 3. After four steps the early particles have risen 3 * 4/30 = 0.4 in both
// spaces, and only their x tells whether they followed the object.
TEST_F(ParticleSystemTest, WorldParticlesStayBehindAndLocalOnesMoveWithTheObject) {
    struct Case {
        ParticleSpace Space;
        // Where the first particles are after the object moved by (10, 0, 0).
        float FirstX;
    };
    const Case cases[] = {{ParticleSpace::World, 0.0f}, {ParticleSpace::Local, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Space == ParticleSpace::World ? "world" : "local");
        ParticleSystem& system = MakeSystem();
        system.Space = c.Space;
        system.Spread = 0.0f;
        system.StartSpeed = {3.0f, 3.0f};
        system.Lifetime = {5.0f, 5.0f};
        system.Bursts = {{0.0f, 2}, {0.09f, 1}};
        system.Play();
        player.Step(1);
        system.GameObject().SetPosition({10.0f, 0.0f, 0.0f});
        player.Step(3);
        ASSERT_EQ(system.Particles().size(), 3u);
        int first = 0;
        for (const Particle& particle : system.Particles()) {
            const glm::vec3 world = system.WorldPosition(particle);
            // Splits the two bursts by age: the early particles are 4/30 s old, the late one
            // clearly under 0.1 s.
            if (particle.Age > 0.1f) {
                ++first;
                EXPECT_TRUE(Near(world, {c.FirstX, 3.0f * 4.0f / 30.0f, 0.0f}));
            } else {
                // The late burst was born where the object then stood, in both spaces.
                EXPECT_TRUE(Near(world, {10.0f, 3.0f * particle.Age, 0.0f}));
            }
        }
        // Makes sure that both branches above ran; otherwise a wrong age could send all three
        // particles through one of them.
        EXPECT_EQ(first, 2);
        scene.Destroy(system.GameObject());
        player.Step(1);
    }
}

// Launch direction and, in local space, launch speed follow the object's transform, but gravity
// does not: the fall is the same in both spaces despite the turn and the scale of 2. After 6 steps
// x is 1 - 0.2 = 0.8 for world and 1 - 0.4 = 0.6 for local, and y is 2 - 0.14 = 1.86.
TEST_F(ParticleSystemTest, EmitsAlongItsObjectsTurnAndFallsAlongTheWorldsDownInEitherSpace) {
    for (const ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        SCOPED_TRACE(space == ParticleSpace::World ? "world" : "local");
        ParticleSystem& system = MakeSystem();
        GameObject& object = system.GameObject();
        object.SetPosition({1.0f, 2.0f, 3.0f});
        // Turned so that its +y points along the world's -x, and scaled.
        object.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
        object.SetLocalScale(glm::vec3(2.0f));
        system.Space = space;
        system.Spread = 0.0f;
        system.StartSpeed = {1.0f, 1.0f};
        system.Gravity = {0.0f, -6.0f, 0.0f};
        system.Lifetime = {5.0f, 5.0f};
        system.Bursts = {{0.0f, 1}};
        system.Play();
        const int steps = 6;
        player.Step(steps);
        ASSERT_EQ(system.Particles().size(), 1u);
        // The fall is summed frame by frame: 6/900 * (1 + 2 + ... + 6) = 0.14. The smooth formula
        // would give 0.12, which is outside the tolerance, so a change in the order of integration
        // shows up here.
        const float t = steps / 30.0f;
        // x: the launch along the object's +y; y: the fall; explicit Euler steps, velocity first.
        const float fall = -6.0f * (1.0f / 30.0f) * (1.0f / 30.0f) * steps * (steps + 1) / 2.0f;
        // A local system's launch speed is in its object's units: twice as far in the world.
        const float launch = space == ParticleSpace::World ? t : 2.0f * t;
        EXPECT_TRUE(
            Near(system.WorldPosition(system.Particles()[0]), {1.0f - launch, 2.0f + fall, 3.0f}, 1e-3f))
            << system.WorldPosition(system.Particles()[0]).x << ", "
            << system.WorldPosition(system.Particles()[0]).y;
        scene.Destroy(object);
        player.Step(1);
    }
}

// A copy of what can be seen of a particle, kept after its player is gone. Equality is exact,
// without a tolerance, because equal seeds must give identical values.
struct Snapshot {
    glm::vec3 Position;
    float Size;
    glm::vec4 Colour;
    bool operator==(const Snapshot&) const = default;
};

// Builds its own player, so two runs share no generator state. Eight steps (0.27 s) lie past the
// second burst and short of the shortest life of 0.5 s, so all 40 particles are still there to
// compare.
std::vector<Snapshot> RunWithSeed(std::uint32_t seed) {
    HeadlessPlayer player{{.Seed = seed}};
    player.Start();
    ParticleSystem& system = player.Scene().CreateObject("Sparks").AddComponent<ParticleSystem>();
    system.Bursts = {{0.0f, 20}, {0.1f, 20}};
    system.Spread = 70.0f;
    system.StartSpeed = {1.0f, 4.0f};
    system.StartSize = {0.05f, 0.2f};
    system.Lifetime = {0.5f, 1.5f};
    system.ColourOverLife.AddKey(1.0f, glm::vec4(1, 1, 0, 0));
    system.Play();
    player.Step(8);
    std::vector<Snapshot> particles;
    for (const Particle& p : system.Particles()) {
        particles.push_back({system.WorldPosition(p), p.Size, p.Colour});
    }
    return particles;
}

TEST(ParticleSystemSeedTest, TheSameSeedGivesTheSameParticles) {
    const std::vector<Snapshot> first = RunWithSeed(7);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(RunWithSeed(7), first);
    EXPECT_NE(RunWithSeed(8), first);
    // The ranges are drawn from, not their ends alone.
    const auto [smallest, largest] = std::ranges::minmax(first, {}, &Snapshot::Size);
    EXPECT_LT(smallest.Size, largest.Size);
}

// The gradients multiply the start values and are read at the fraction of life gone by. At 0.3 of
// 1.2 s that is 0.25: size 2 * 0.75 = 1.5, and alpha 1 * 0.75, while red, green and blue stay as
// they started.
TEST_F(ParticleSystemTest, SizeAndColourFollowTheirGradientsOverEachLife) {
    ParticleSystem& system = MakeSystem();
    system.Lifetime = {1.2f, 1.2f};
    system.StartSize = {2.0f, 2.0f};
    system.StartColour = {1.0f, 0.5f, 0.0f, 1.0f};
    // Cleared first so that the two keys added below alone decide the curve.
    system.SizeOverLife.Clear();
    system.SizeOverLife.AddKey(0.0f, 1.0f);
    system.SizeOverLife.AddKey(1.0f, 0.0f);
    system.ColourOverLife.AddKey(1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    system.Bursts = {{0.0f, 3}};
    system.Play();
    EXPECT_FLOAT_EQ(system.Particles()[0].Size, 2.0f);
    player.Step(9); // 0.3 s: a quarter of the life
    for (const Particle& particle : system.Particles()) {
        EXPECT_NEAR(particle.Size, 1.5f, 1e-4f);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(particle.Colour, glm::vec4(1.0f, 0.5f, 0.0f, 0.75f), 1e-4f)));
    }
}

// A palette paints a burst's particles in turn, each colour times StartColour, and draws nothing
// from the scene's generator: a game's random sequence is the same with a palette or without.
TEST_F(ParticleSystemTest, APalettePaintsTheParticlesInTurnWithoutARandomDraw) {
    // Seven particles over three colours take entries 0, 1, 2, 0, 1, 2, 0, so the palette wraps
    // round more than once. For the blue entry alpha becomes 0.5 * 0.8 = 0.4.
    const std::vector<glm::vec4> palette{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    struct Case {
        const char* Name;
        std::vector<glm::vec4> Colours;
    };
    const Case cases[] = {{"without a palette", {}}, {"with one", palette}};
    std::vector<float> nextDraws;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ParticleSystem& system = MakeSystem();
        system.Lifetime = {1.0f, 2.0f};
        system.StartSize = {0.1f, 0.3f};
        system.StartColour = {1.0f, 1.0f, 1.0f, 0.8f};
        system.StartColours = c.Colours;
        system.Bursts = {{0.0f, 7}};
        // Seeded again in each case, so the value drawn right after Play depends only on how many
        // draws Play made. One draw more for the palette would make the two values compared at the
        // end differ.
        scene.Random().Seed(99);
        system.Play();
        nextDraws.push_back(scene.Random().Value());
        ASSERT_EQ(system.Particles().size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            const glm::vec4 expected =
                c.Colours.empty() ? system.StartColour : system.StartColour * palette[i % palette.size()];
            EXPECT_EQ(system.Particles()[i].Colour, expected) << i;
        }
        scene.Destroy(system.GameObject());
        player.Step(1);
    }
    EXPECT_EQ(nextDraws[0], nextDraws[1]);
}

// Turning the system off acts like Stop, whether through its object or the component itself.
// Turning it on again resumes nothing: neither the interrupted run, whose burst at 0.2 s falls
// within the ten steps, nor the Play asked for while it was off.
TEST_F(ParticleSystemTest, ADeactivatedOrDisabledSystemStopsAndDoesNotPlayUntilAsked) {
    for (const bool deactivate : {true, false}) {
        SCOPED_TRACE(deactivate ? "deactivated" : "disabled");
        ParticleSystem& system = MakeSystem();
        system.Bursts = {{0.0f, 4}, {0.2f, 4}};
        system.Play();
        player.Step(2);
        const auto setOn = [&](bool on) {
            if (deactivate) {
                system.GameObject().SetActive(on);
            } else {
                system.SetEnabled(on);
            }
        };
        setOn(false);
        EXPECT_FALSE(system.IsPlaying());
        EXPECT_TRUE(system.Particles().empty());

        // Set up before Play so that the warning is caught. Playing while off is only logged,
        // whereas bad settings throw.
        LogCapture log;
        system.Play();
        EXPECT_FALSE(system.IsPlaying());
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning, "The particle system of Burst cannot play while inactive"));

        setOn(true);
        EXPECT_EQ(CountsOverSteps(system, 10), std::vector<std::size_t>(10, 0));
        system.Play();
        EXPECT_EQ(system.Particles().size(), 4u);
    }
}

// The ring sits on a child object, so this fails if Play or Stop were to reach down the hierarchy.
TEST_F(ParticleSystemTest, APlayStartsOnlyTheSystemItIsCalledOn) {
    ParticleSystem& parent = MakeSystem("Merge");
    ParticleSystem& ring = MakeSystem("Ring", &parent.GameObject());
    parent.Play();
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_FALSE(ring.IsPlaying());
    player.Step(3);
    EXPECT_TRUE(ring.Particles().empty());
    ring.Play();
    parent.Stop();
    EXPECT_TRUE(ring.IsPlaying());
}

// One system is left out because its object is inactive, another because the component is
// disabled. No frame is stepped in between, so the list must reflect both changes at once.
TEST_F(ParticleSystemTest, TheScenesListHoldsTheEnabledSystemsOfActiveObjects) {
    ParticleSystem& shown = MakeSystem("Shown");
    ParticleSystem& hidden = MakeSystem("Hidden");
    ParticleSystem& off = MakeSystem("Off");
    hidden.GameObject().SetActive(false);
    off.SetEnabled(false);
    std::vector<ParticleSystem*> listed;
    for (ParticleSystem* system : scene.Enabled<ParticleSystem>()) {
        listed.push_back(system);
    }
    EXPECT_EQ(listed, std::vector<ParticleSystem*>{&shown});
}

// Play checks the settings and throws a GameError that names the object and the setting at fault,
// and the system stays stopped. Ranges are checked at their low end and for order: a life of 0 to
// 1 and a speed of 2 to 1 are both refused. A spread of 190 is refused too, while 180 is played in
// the last test.
TEST_F(ParticleSystemTest, SettingsOutOfRangeRefuseToPlay) {
    struct Case {
        const char* Name;
        // A plain function pointer is enough because the lambdas capture nothing. Each spoils one
        // setting, so the reported problem can be matched to it.
        void (*Spoil)(ParticleSystem&);
        const char* Problem;
    };
    const Case cases[] = {
        {"no duration", [](ParticleSystem& s) { s.Duration = 0.0f; }, "duration"},
        {"a late burst",
         [](ParticleSystem& s) {
             s.Bursts = {{2.0f, 1}};
         },
         "burst"},
        {"a negative count",
         [](ParticleSystem& s) {
             s.Bursts = {{0.0f, -1}};
         },
         "burst"},
        {"no life",
         [](ParticleSystem& s) {
             s.Lifetime = {0.0f, 1.0f};
         },
         "lifetime"},
        {"a backward speed",
         [](ParticleSystem& s) {
             s.StartSpeed = {2.0f, 1.0f};
         },
         "speed"},
        {"a wide spread", [](ParticleSystem& s) { s.Spread = 190.0f; }, "spread"},
        {"no direction", [](ParticleSystem& s) { s.Direction = glm::vec3(0.0f); }, "direction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ParticleSystem& system = MakeSystem("Bad");
        c.Spoil(system);
        try {
            system.Play();
            // Without this a Play that accepted the bad settings would slip past the checks in the
            // handler.
            ADD_FAILURE() << "it played";
        } catch (const GameError& error) {
            EXPECT_NE(std::string(error.what()).find("particle system of Bad: "), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(c.Problem), std::string::npos) << error.what();
        }
        EXPECT_FALSE(system.IsPlaying());
        scene.Destroy(system.GameObject());
    }
}

// Each burst fills its system's capacity of 64, so the count covers the fullest frames. Creating
// the systems, their names and gradient keys does allocate and is done before counting starts.
TEST_F(ParticleSystemTest, FramesAndReplaysOfThreeBurstsAllocateNothing) {
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 3; ++i) {
        ParticleSystem& system = MakeSystem("Merge" + std::to_string(i));
        system.SetMaxParticles(64);
        system.Bursts = {{0.0f, 64}};
        system.Spread = 180.0f;
        system.Gravity = {0.0f, -9.81f, 0.0f};
        system.ColourOverLife.AddKey(1.0f, glm::vec4(0.0f));
        systems.push_back(&system);
    }
    player.Step(1);
    // None of the systems has played yet, so even the first Play must find its storage ready. The
    // counter is a running total, hence the difference taken below.
    const std::uint64_t before = AllocationCount();
    for (int round = 0; round < 3; ++round) {
        for (ParticleSystem* system : systems) {
            system->Play();
        }
        player.Step(40);
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    // The last round ran to its end within 40 frames, so the measured stretch took in emission,
    // ageing and death and not emission alone.
    EXPECT_FALSE(systems[0]->IsPlaying());
}

} // namespace
} // namespace Platform
