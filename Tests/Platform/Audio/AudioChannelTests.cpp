/*
 * Checks how the volume of a channel, music or effects, combines with the volume of each source
 * playing on it. The tests set channel volumes on the player's headless device, play sources
 * through the scene and read the gains back from the device's play records. A record keeps the
 * gain a voice started with, its gain now and the source's share without the channel. A second
 * fixture loads templates to check how a file names a source's channel.
 */
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/Template.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/AudioTypes.h"
#include "Platform/Audio/HeadlessAudioDevice.h"
#include "Platform/Core/Scene.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/Assets/TemplateTestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
namespace {

using ::testing::HasSubstr;

// Makes a clip from its format and length alone: mono at 44.1 kHz, without any sample data. The
// product is cut down to whole frames.
std::shared_ptr<AudioClip> Clip(std::string path, double seconds) {
    return std::make_shared<AudioClip>(std::move(path), 1, 44100, static_cast<std::int64_t>(seconds * 44100));
}

class AudioChannelTest : public ::testing::Test {
protected:
    AudioChannelTest() { player.Start(); }

    AudioSource& AddSource(std::string name, AudioChannel channel, float volume) {
        AudioSource& source = scene.CreateObject(std::move(name)).AddComponent<AudioSource>();
        source.SetChannel(channel);
        source.SetVolume(volume);
        return source;
    }
    HeadlessAudioDevice& Device() { return player.Host().HeadlessAudio(); }
    // The record is looked up anew on each call, so a test sees the current VolumeNow after a
    // change. An index past the last play throws instead of reading beyond the list.
    const PlayRecord& Play(std::size_t index) { return Device().Plays().at(index); }

    HeadlessPlayer player;
    // Has to stay below the player: members are initialised in the order of their declaration, and
    // this one refers into it.
    Scene& scene = player.Scene();
};

TEST_F(AudioChannelTest, EachVoiceSoundsAtItsOwnVolumeTimesItsChannels) {
    struct Case {
        float Music;
        float Effects;
        float ExpectedMusic;
        float ExpectedCoin;
    };
    // The music's source at 0.6, the coin a one-shot at half of a full source.
    const Case cases[] = {{1, 1, 0.6f, 0.5f}, {0, 1, 0, 0.5f}, {1, 0, 0.6f, 0}, {0.5f, 0.25f, 0.3f, 0.125f}};
    AudioSource& music = AddSource("MusicManager", AudioChannel::Music, 0.6f);
    music.SetClip(Clip("Music/Theme", 60));
    AudioSource& effects = AddSource("AudioManager", AudioChannel::Effects, 1.0f);
    // The same two sources serve all rows. For the third row the gains are 0.6 * 1 = 0.6 and 1.0 *
    // 0.5 * 0 = 0; for the last they are 0.6 * 0.5 = 0.3 and 1.0 * 0.5 * 0.25 = 0.125.
    for (const Case& row : cases) {
        // Set before the plays, because Volume records the gain at the start.
        Device().SetChannelVolume(AudioChannel::Music, row.Music);
        Device().SetChannelVolume(AudioChannel::Effects, row.Effects);
        music.Play();
        effects.PlayOneShot(Clip("Sounds/Coin", 0.06), 0.5f);
        player.Step(1);
        // Each round adds two records, the music first and the coin after it, so the last two are
        // this round's.
        const std::size_t last = Device().Plays().size();
        EXPECT_EQ(Play(last - 2).Channel, AudioChannel::Music);
        EXPECT_FLOAT_EQ(Play(last - 2).Volume, row.ExpectedMusic) << "music at " << row.Music;
        // The source's own volume stays 0.6 in every row, also where the channel is at 0.
        EXPECT_FLOAT_EQ(Play(last - 2).OwnVolume, 0.6f);
        EXPECT_EQ(Play(last - 1).Channel, AudioChannel::Effects);
        EXPECT_FLOAT_EQ(Play(last - 1).Volume, row.ExpectedCoin) << "effects at " << row.Effects;
    }
}

// Play 0 is the music and play 1 the rain. Both clips last 60 s, so one frame later both still
// sound. The music goes from 0.6 to 0 with its channel, stays at 0 when the source is set to 0.3,
// and comes back at 0.3 * 1 rather than at 0.6.
TEST_F(AudioChannelTest, AChangeReachesWhatSoundsOnItsChannelOnlyAndComesBackToTheSourcesVolume) {
    AudioSource& music = AddSource("MusicManager", AudioChannel::Music, 0.6f);
    music.SetClip(Clip("Music/Theme", 60));
    music.Play();
    AudioSource& effects = AddSource("AudioManager", AudioChannel::Effects, 0.8f);
    effects.SetClip(Clip("Sounds/Rain", 60));
    effects.Play();
    player.Step(1);

    Device().SetChannelVolume(AudioChannel::Music, 0.0f);
    EXPECT_FLOAT_EQ(Play(0).VolumeNow, 0.0f);
    EXPECT_FLOAT_EQ(Play(1).VolumeNow, 0.8f);
    // The source's own change while its channel is silent stays silent, and is kept for later.
    music.SetVolume(0.3f);
    EXPECT_FLOAT_EQ(Play(0).VolumeNow, 0.0f);
    Device().SetChannelVolume(AudioChannel::Music, 1.0f);
    EXPECT_FLOAT_EQ(Play(0).VolumeNow, 0.3f);
    EXPECT_FLOAT_EQ(Play(0).Volume, 0.6f) << "the gain it started with";
    EXPECT_TRUE(music.IsPlaying()) << "silenced music goes on, so it is heard again where it has come to";

    // A stopped voice keeps the gain it had when it was cut.
    effects.Stop();
    Device().SetChannelVolume(AudioChannel::Effects, 0.0f);
    EXPECT_FLOAT_EQ(Play(1).VolumeNow, 0.8f);
}

TEST_F(AudioChannelTest, AVolumeOutsideZeroToOneIsRefusedAndLeavesTheChannelAsItWas) {
    // NaN has a case of its own because it compares false with everything: a test for below 0 or
    // above 1 alone would let it through.
    for (float bad : {-0.1f, 1.01f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(Device().SetChannelVolume(AudioChannel::Music, bad), std::invalid_argument) << bad;
        // A channel starts at 1, and a refused value must not have been stored before the throw.
        EXPECT_FLOAT_EQ(Device().ChannelVolume(AudioChannel::Music), 1.0f);
    }
}

TEST_F(AudioChannelTest, ACopyKeepsItsChannel) {
    // Music is not the default channel, so a copy that lost its setting would be found on Effects.
    AudioSource& music = AddSource("MusicManager", AudioChannel::Music, 1.0f);
    GameObject& copy = scene.Instantiate(music.GameObject());
    EXPECT_EQ(copy.GetComponent<AudioSource>()->Channel(), AudioChannel::Music);
}

class AudioChannelTemplateTest : public ::testing::Test {
protected:
    // The three files differ only in the channel: one names it, one leaves it out and one gives a
    // name that does not exist.
    TemplateTestFolder assets{
        {&RegisterAudioTypes},
        {{"Prefabs/Music.prefab.json",
          R"({ "components": [ { "type": "AudioSource", "Channel": "Music" } ] })"},
         {"Prefabs/Plain.prefab.json", R"({ "components": [ { "type": "AudioSource" } ] })"},
         {"Prefabs/Radio.prefab.json",
          R"({ "components": [ { "type": "AudioSource", "Channel": "Radio" } ] })"}},
        AssetLoader::DecodeMode::HeaderOnly};
};

TEST_F(AudioChannelTemplateTest, ASourcesChannelIsEffectsUnlessItsTemplateNamesAnother) {
    const auto music = assets.Loader.Load<Template>("Prefabs/Music");
    ASSERT_NE(music, nullptr) << assets.Loader.LastError();
    EXPECT_EQ(music->Root().GetComponent<AudioSource>()->Channel(), AudioChannel::Music);
    const auto plain = assets.Loader.Load<Template>("Prefabs/Plain");
    ASSERT_NE(plain, nullptr) << assets.Loader.LastError();
    EXPECT_EQ(plain->Root().GetComponent<AudioSource>()->Channel(), AudioChannel::Effects);

    // An unknown channel name fails the whole template rather than falling back to Effects. The
    // error must give both the file and the accepted names.
    EXPECT_EQ(assets.Loader.Load<Template>("Prefabs/Radio"), nullptr);
    EXPECT_THAT(assets.Loader.LastError(), HasSubstr("Prefabs/Radio.prefab.json"));
    EXPECT_THAT(assets.Loader.LastError(), HasSubstr(R"(expected "Effects" or "Music")"));
}

} // namespace
} // namespace Platform
