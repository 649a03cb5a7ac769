/*
 * Loads prefabs that hold audio sources through an asset loader and checks the resulting
 * components, their copies in a scene and the errors given for bad values. The fixture serves a
 * small set of files from a test folder, and a headless player on the same loader runs the copies,
 * whose plays are read back from its recording audio device. A bad clip or flag fails the load
 * itself, while a volume out of range loads, is logged when copied and throws at play.
 */
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/AudioTypes.h"
#include "Platform/Audio/HeadlessAudioDevice.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/Assets/AssetTestFiles.h"
#include "Tests/Platform/Assets/TemplateTestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Platform {
namespace {

using ::testing::HasSubstr;

// The clip is named by its path without the extension. The child sets nothing but "enabled", so
// its other fields show the defaults.
constexpr const char* Radio = R"({
  "name": "Radio",
  "components": [ { "type": "AudioSource", "Clip": "@Sounds/Theme", "Volume": 0.4, "Loop": true } ],
  "children": [ { "name": "Coin", "components": [ { "type": "AudioSource", "enabled": false } ] } ]
})";

// 1.25 s of 16-bit mono at 8 kHz; the headless loader reads only the header.
const std::string Theme = AssetTests::Wav({.Rate = 8000}, std::string(20000, '\0'));

// Declaration order matters: the references and the player's loader pointer all lead into
// `assets`, which must be built first and destroyed last.
class AudioTemplateTest : public ::testing::Test {
protected:
    TemplateTestFolder assets{
        {&RegisterAudioTypes},
        {{"Sounds/Theme.wav", Theme},
         {"Texts/Readme.txt", "not a sound"},
         {"Prefabs/Radio.prefab.json", Radio},
         {"Prefabs/Loud.prefab.json", R"({ "components": [ { "type": "AudioSource", "Volume": 1.5 } ] })"},
         {"Prefabs/Wordy.prefab.json",
          R"({ "components": [ { "type": "AudioSource", "Clip": "@Texts/Readme" } ] })"},
         {"Prefabs/Vague.prefab.json",
          R"({ "components": [ { "type": "AudioSource", "Loop": "often" } ] })"}},
        AssetLoader::DecodeMode::HeaderOnly};
    TempFolder& folder = assets.Folder;
    AssetLoader& loader = assets.Loader;
    HeadlessPlayer player{{.Assets = &loader}};
    Scene& scene = player.Scene();
};

TEST_F(AudioTemplateTest, DescribesASourceWithAllItsFields) {
    const auto radio = loader.Load<Template>("Prefabs/Radio");
    ASSERT_NE(radio, nullptr) << loader.LastError();
    const AudioSource* source = radio->Root().GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Clip(), loader.Load<AudioClip>("Sounds/Theme"));
    // Two null clips would also compare equal above, and the lines below dereference the clip.
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_FALSE(source->Clip()->Decoded());
    // 20000 bytes at 2 bytes a sample are 10000 frames, and 10000 / 8000 Hz is 1.25 s, known
    // without decoding.
    EXPECT_DOUBLE_EQ(source->Clip()->Length(), 1.25);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    EXPECT_TRUE(source->Loop());
    const AudioSource* coin = radio->Root().FindChild("Coin")->GetComponent<AudioSource>();
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->Enabled());
    EXPECT_EQ(coin->Clip(), nullptr);
    EXPECT_FLOAT_EQ(coin->Volume(), 1.0f);
    EXPECT_FALSE(coin->Loop());
}

TEST_F(AudioTemplateTest, ACopyPlaysForTheLengthItsHeaderGives) {
    const auto radio = loader.Load<Template>("Prefabs/Radio");
    ASSERT_NE(radio, nullptr) << loader.LastError();
    player.Start();
    AudioSource& source = *scene.Instantiate(radio->Root()).GetComponent<AudioSource>();
    // The prefab loops; left so, the copy would not fall silent after one length.
    source.SetLoop(false);
    source.Play();
    const std::vector<PlayRecord>& plays = player.Host().HeadlessAudio().Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].Clip, "Sounds/Theme");
    EXPECT_EQ(plays[0].Source, "Radio(Clone)");
    EXPECT_FLOAT_EQ(plays[0].Volume, 0.4f);
    EXPECT_FALSE(plays[0].Loop);
    // 1.25 s: frame 37 is at 1.233 s, frame 38 at 1.267 s.
    player.Step(37);
    EXPECT_TRUE(source.IsPlaying());
    player.Step();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTemplateTest, AVolumeOutOfRangeIsReportedWhenItsCopyIsMadeAndRefusedAtPlay) {
    const auto loud = loader.Load<Template>("Prefabs/Loud");
    ASSERT_NE(loud, nullptr) << loader.LastError();
    // The capture must exist before the copy is made, since that is when the error is logged.
    LogCapture log;
    player.Start();
    AudioSource& source = *scene.Instantiate(loud->Root()).GetComponent<AudioSource>();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "audio source Loud(Clone): a volume of 1.5 lies outside 0 to 1"));
    // The prefab names no clip. With a valid one set, the volume is what is left for the play to
    // refuse.
    source.SetClip(loader.Load<AudioClip>("Sounds/Theme"));
    EXPECT_THROW(source.Play(), GameError);
    EXPECT_TRUE(player.Host().HeadlessAudio().Plays().empty());
}

TEST_F(AudioTemplateTest, AClipThatIsNoSoundAndAFlagThatIsNoFlagNameTheFileAndTheProblem) {
    EXPECT_EQ(loader.Load<Template>("Prefabs/Wordy"), nullptr);
    // Each message is checked before the next load, which fails with a message of its own.
    EXPECT_THAT(loader.LastError(), HasSubstr("Prefabs/Wordy.prefab.json"));
    EXPECT_THAT(loader.LastError(), HasSubstr("not an audio clip"));
    EXPECT_EQ(loader.Load<Template>("Prefabs/Vague"), nullptr);
    EXPECT_THAT(loader.LastError(), HasSubstr("Prefabs/Vague.prefab.json"));
    EXPECT_THAT(loader.LastError(), HasSubstr("expected true or false"));
}

} // namespace
} // namespace Platform
