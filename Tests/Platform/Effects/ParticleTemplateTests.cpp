/*
 * Loads particle systems from JSON template files and checks what becomes of them, from parsed
 * fields to live particles. The fixture writes the Merge description into a temporary folder,
 * where the loader finds it by its path without the extension. A loaded template is inspected
 * directly or instantiated into the scene of a headless player, whose steps move the particles on.
 * A field that cannot be read makes the load return null with the reason in LastError, while
 * readable settings that contradict one another are logged once a copy is made.
 */
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/EffectsTypes.h"
#include "Platform/Effects/ParticleSystem.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/Assets/TemplateTestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Platform {
namespace {

using ::testing::HasSubstr;

// A merge burst as the board's effects describe it: sparkles on the root, a ring on a child.
constexpr const char* Merge = R"({
  "name": "Merge",
  "components": [
    { "type": "ParticleSystem", "Duration": 0.5, "MaxParticles": 40,
      "Bursts": [ { "Time": 0, "Count": 24 }, { "Time": 0.2, "Count": 16 } ],
      "Lifetime": [0.6, 0.9], "StartSpeed": [1.5, 3], "Direction": [0, 0, 1], "Spread": 60,
      "Gravity": [0, -4, 0], "StartSize": 0.12, "StartColour": [0.4, 0.8, 0.3, 1],
      "SizeOverLife": [ { "Time": 0, "Value": 1 }, { "Time": 1, "Value": 0.2 } ],
      "ColourOverLife": [ { "Time": 0, "Value": [1, 1, 1, 1] }, { "Time": 0.7, "Value": [1, 1, 1, 1] },
                          { "Time": 1, "Value": [1, 1, 1, 0] } ],
      "Space": "Local", "Blend": "Additive" }
  ],
  "children": [
    { "name": "Ring", "components": [ { "type": "ParticleSystem", "Bursts": [ { "Count": 12 } ] } ] }
  ]
})";

// Holds a folder with the Merge file, a loader that knows the effects types, and a player to run
// copies in. The references are shorthand into assets and player, so those two must be declared
// before the references that bind to them.
class ParticleTemplateTest : public ::testing::Test {
protected:
    TemplateTestFolder assets{{&RegisterEffectsTypes}, {{"Effects/Merge.prefab.json", Merge}}};
    TempFolder& folder = assets.Folder;
    AssetLoader& loader = assets.Loader;
    HeadlessPlayer player;
    Scene& scene = player.Scene();
};

TEST_F(ParticleTemplateTest, DescribesAParticleSystemWithAllItsFields) {
    const auto merge = loader.Load<Template>("Effects/Merge");
    ASSERT_NE(merge, nullptr) << loader.LastError();
    const ParticleSystem* system = merge->Root().GetComponent<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->Duration, 0.5f);
    EXPECT_EQ(system->MaxParticles(), 40);
    ASSERT_EQ(system->Bursts.size(), 2u);
    EXPECT_FLOAT_EQ(system->Bursts[1].Time, 0.2f);
    EXPECT_EQ(system->Bursts[1].Count, 16);
    EXPECT_FLOAT_EQ(system->Lifetime.Min, 0.6f);
    EXPECT_FLOAT_EQ(system->Lifetime.Max, 0.9f);
    EXPECT_FLOAT_EQ(system->StartSpeed.Max, 3.0f);
    EXPECT_EQ(system->Direction, glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(system->Spread, 60.0f);
    EXPECT_EQ(system->Gravity, glm::vec3(0, -4, 0));
    // A single number for a range sets both ends, so 0.12 becomes [0.12, 0.12].
    EXPECT_FLOAT_EQ(system->StartSize.Min, 0.12f);
    EXPECT_FLOAT_EQ(system->StartSize.Max, 0.12f);
    EXPECT_EQ(system->StartColour, glm::vec4(0.4f, 0.8f, 0.3f, 1));
    ASSERT_EQ(system->SizeOverLife.Keys().size(), 2u);
    // Halfway between 1 at time 0 and 0.2 at time 1 lies 1 - 0.5 * 0.8 = 0.6.
    EXPECT_FLOAT_EQ(system->SizeOverLife.Evaluate(0.5f), 0.6f);
    ASSERT_EQ(system->ColourOverLife.Keys().size(), 3u);
    // Alpha holds at 1 until 0.7 and falls to 0 at 1; 0.85 is halfway down that last stretch,
    // hence 0.5.
    EXPECT_FLOAT_EQ(system->ColourOverLife.Evaluate(0.85f).w, 0.5f);
    EXPECT_EQ(system->Space, ParticleSpace::Local);
    EXPECT_EQ(system->Blend, ParticleBlend::Additive);

    const ParticleSystem* ring = merge->Root().FindChild("Ring")->GetComponent<ParticleSystem>();
    ASSERT_NE(ring, nullptr);
    // The ring's burst gives a Count and no Time, which reads as the start of the play.
    EXPECT_EQ(ring->Bursts[0].Time, 0.0f);
    EXPECT_EQ(ring->Bursts[0].Count, 12);
    // What the file leaves out keeps the component's defaults.
    EXPECT_EQ(ring->Space, ParticleSpace::World);
    EXPECT_EQ(ring->Blend, ParticleBlend::Alpha);
    EXPECT_EQ(ring->MaxParticles(), 64);
}

TEST_F(ParticleTemplateTest, CopiesPlayOnTheirOwnWithinTheTemplatesCapacity) {
    const auto merge = loader.Load<Template>("Effects/Merge");
    ASSERT_NE(merge, nullptr) << loader.LastError();
    player.Start();
    GameObject& first = scene.Instantiate(merge->Root(), glm::vec3(1, 0, 2), glm::quat(1, 0, 0, 0));
    GameObject& second = scene.Instantiate(merge->Root(), glm::vec3(-1, 0, 2), glm::quat(1, 0, 0, 0));
    ParticleSystem& system = *first.GetComponent<ParticleSystem>();
    system.Play();
    // Play emits the burst at time 0 at once, before a frame has run.
    EXPECT_EQ(system.Particles().size(), 24u);
    // Seven frames reach the second burst at 0.2 s but stay short of the shortest lifetime, 0.6 s,
    // so the first 24 are still alive and count against the capacity of 40.
    player.Step(7);
    // The second burst finds room for 16 of its 16, never more than 40 in all.
    EXPECT_EQ(system.Particles().size(), 40u);
    EXPECT_FALSE(second.GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_FALSE(first.FindChild("Ring")->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(merge->Root().GetComponent<ParticleSystem>()->Particles().empty());

    // A copy of a playing system starts idle.
    GameObject& third = scene.Instantiate(first, glm::vec3(0), glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(third.GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(third.GetComponent<ParticleSystem>()->Particles().empty());
    // Nothing stops the first system by hand: it plays through and ends by itself.
    player.Step(30);
    EXPECT_FALSE(system.IsPlaying());
}

// Each case splices one faulty member into an otherwise valid component, and the load must then
// return null with an error that holds both the file's path and the words that tell the problem.
TEST_F(ParticleTemplateTest, MalformedFieldsNameTheFileAndTheProblem) {
    struct Case {
        // Also the file's name under Bad, so two cases with the same name would overwrite each
        // other.
        const char* Name;
        const char* Fields;
        const char* Problem;
    };
    // Keys are counted from 0 in the errors: in Unordered the second key, key 1, goes back from
    // 0.5 to 0.2. Crowded holds nine keys, one more than the eight allowed.
    const Case cases[] = {
        {"Unordered", R"("SizeOverLife": [ { "Time": 0.5, "Value": 1 }, { "Time": 0.2, "Value": 0 } ])",
         "key 1: Time: key times lie in [0, 1] in order"},
        {"Late", R"("SizeOverLife": [ { "Time": 1.5, "Value": 1 } ])", "in [0, 1]"},
        {"NoKeys", R"("ColourOverLife": [])", "1 to 8 gradient keys"},
        {"Crowded", R"("SizeOverLife": [ {"Time":0,"Value":1}, {"Time":0,"Value":1}, {"Time":0,"Value":1},
            {"Time":0,"Value":1}, {"Time":0,"Value":1}, {"Time":0,"Value":1}, {"Time":0,"Value":1},
            {"Time":0,"Value":1}, {"Time":0,"Value":1} ])",
         "1 to 8 gradient keys"},
        {"KeyShape", R"("ColourOverLife": [ { "Time": 0, "Colour": [1, 1, 1, 1] } ])",
         "\"Time\": t, \"Value\": v"},
        {"ColourSize", R"("ColourOverLife": [ { "Time": 0, "Value": [1, 1, 1] } ])",
         "Value: expected an array of 4"},
        {"Space", R"("Space": "Screen")", "\"World\" or \"Local\""},
        {"Blend", R"("Blend": "Multiply")", "\"Alpha\" or \"Additive\""},
        {"BurstCount", R"("Bursts": [ { "Time": 0 } ])", "expected a burst"},
        {"BurstMember", R"("Bursts": [ { "Count": 3, "Cycles": 2 } ])", "no member Cycles"},
        {"Range", R"("Lifetime": [2, 1])", "from its smaller end"},
        {"RangeWord", R"("StartSpeed": "fast")", "expected an array of 2 numbers"},
    };
    for (const Case& c : cases) {
        folder.Write(std::string("Bad/") + c.Name + ".prefab.json",
                     std::string(R"({ "components": [ { "type": "ParticleSystem", )") + c.Fields + " } ] }");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(loader.Load<Template>(std::string("Bad/") + c.Name), nullptr);
        EXPECT_THAT(loader.LastError(), HasSubstr(std::string("Bad/") + c.Name));
        EXPECT_THAT(loader.LastError(), HasSubstr(c.Problem));
    }
}

// A burst at 0.8 s in a play of 0.5 s is well-formed, so the load succeeds; the contradiction is
// found when a copy is made, and is logged rather than thrown.
TEST_F(ParticleTemplateTest, SettingsOutOfRangeInATemplateAreReportedWhenItsCopyIsMade) {
    folder.Write("Bad/Settings.prefab.json", R"({ "components": [
        { "type": "ParticleSystem", "Duration": 0.5, "Bursts": [ { "Time": 0.8, "Count": 3 } ] } ] })");
    const auto bad = loader.Load<Template>("Bad/Settings");
    ASSERT_NE(bad, nullptr) << loader.LastError();
    LogCapture log;
    player.Start();
    scene.Instantiate(bad->Root(), glm::vec3(0), glm::quat(1, 0, 0, 0));
    // The description has no name, so the object is called Settings after its file, with (Clone)
    // added for the copy.
    EXPECT_TRUE(std::ranges::any_of(log.Entries(), [](const LogEntry& entry) {
        return entry.Level == LogLevel::Error &&
               entry.Text.find("particle system of Settings(Clone): a burst lies outside its duration") !=
                   std::string::npos;
    }));
}

} // namespace
} // namespace Platform
