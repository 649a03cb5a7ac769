/*
 * Plays clips through audio sources and checks what a headless device recorded and what IsPlaying
 * says. Nothing is heard: time moves only when the player steps, by 1/30 s a frame, so each start
 * and end can be worked out in advance. A typical test sets up a source, steps to a frame, acts on
 * the source and then compares the records. Apart from single scenarios there is a table of cases
 * over a clip's life, a coroutine that waits on IsPlaying, and a test that counts allocations in
 * steady play.
 */
#include "Bench/Support/AllocationCounter.h"
#include "Platform/Assets/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/HeadlessAudioDevice.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Waits.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
namespace {

constexpr double Frame = 1.0 / 30.0;
// The delay of 66666 samples in seconds, about 1.5117 at 44.1 kHz.
constexpr double MusicDelay = 66666.0 / 44100.0;

// The length is given in sample frames, not in seconds or game frames: 13230 at the default rate
// is 0.3 s.
std::shared_ptr<AudioClip> Clip(std::string path, std::int64_t frames, int sampleRate = 44100) {
    return std::make_shared<AudioClip>(std::move(path), 1, sampleRate, frames);
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { player.Start(); }

    // Without a clip the source is left empty, which the tests of warnings need.
    AudioSource& AddSource(std::string name, std::shared_ptr<AudioClip> clip = nullptr) {
        AudioSource& source = scene.CreateObject(std::move(name)).AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }
    // Runs frames until `frame` is the next to run; game time is then frame / 30 s.
    void StepTo(std::int64_t frame) { player.Step(static_cast<int>(frame - scene.Time().FrameCount())); }
    // Returns the device's live list, so a record obtained earlier shows later changes such as
    // Stopped. A new play may move the records in memory, so references to them should not be kept
    // across one.
    const std::vector<PlayRecord>& Plays() { return player.Host().HeadlessAudio().Plays(); }

    HeadlessPlayer player;
    Scene& scene = player.Scene();
};

TEST_F(AudioSourceTest, TwoOneShotsOverlapOnOneSourceOverWhatItPlays) {
    const auto music = Clip("Music/Theme", 10 * 44100);
    const auto coin = Clip("Sounds/Coin", 13230); // 0.3 s
    AudioSource& source = AddSource("AudGo", music);
    source.SetVolume(0.5f);
    source.SetLoop(true);
    source.Play();
    StepTo(3);
    source.PlayOneShot(coin);
    StepTo(5);
    source.PlayOneShot(coin, 0.5f);

    ASSERT_EQ(Plays().size(), 3u);
    // These references remain good to the end because the test starts no further play.
    const PlayRecord& first = Plays()[1];
    const PlayRecord& second = Plays()[2];
    EXPECT_EQ(first.Clip, "Sounds/Coin");
    EXPECT_EQ(first.Source, "AudGo");
    EXPECT_EQ(first.Frame, 3);
    EXPECT_NEAR(first.GameTime, 3 * Frame, 1e-9);
    EXPECT_TRUE(first.OneShot);
    EXPECT_FALSE(first.Loop);
    EXPECT_EQ(first.DelaySamples, 0u);
    // A one-shot sounds at the source's volume times its own scale: 0.5 * 1 here, and 0.5 * 0.5 =
    // 0.25 for the second.
    EXPECT_FLOAT_EQ(first.Volume, 0.5f);
    EXPECT_EQ(second.Frame, 5);
    EXPECT_FLOAT_EQ(second.Volume, 0.25f);
    // Neither the second one-shot nor the first cut anything short.
    for (const PlayRecord& play : Plays()) {
        EXPECT_FALSE(play.Stopped) << play.Clip << " at frame " << play.Frame;
    }
    EXPECT_FALSE(Plays()[0].OneShot);
    EXPECT_TRUE(Plays()[0].Loop);

    // A new volume reaches every voice still sounding, each at its own scale.
    StepTo(6);
    // At frame 6 all three voices still sound: the coins last 9 frames, from 3 to 12 and from 5 to
    // 14. The second coin keeps its scale of one half, so it moves to 0.8 * 0.5 = 0.4.
    source.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(Plays()[0].VolumeNow, 0.8f);
    EXPECT_FLOAT_EQ(first.VolumeNow, 0.8f);
    EXPECT_FLOAT_EQ(second.VolumeNow, 0.4f);

    // Stop ends the clip and both one-shots.
    StepTo(8);
    // Frame 8 comes before either coin would end by itself, so it is Stop that marks them as
    // stopped.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    for (const PlayRecord& play : Plays()) {
        EXPECT_TRUE(play.Stopped) << play.Clip << " at frame " << play.Frame;
    }
}

TEST_F(AudioSourceTest, AStartDelayOf66666SamplesStarts1_5117SecondsLater) {
    AudioSource& source = AddSource("Music", Clip("Music/Theme", 3 * 44100));
    StepTo(10);
    source.Play(66666);
    ASSERT_EQ(Plays().size(), 1u);
    const PlayRecord& play = Plays()[0];
    EXPECT_EQ(play.DelaySamples, 66666u);
    EXPECT_EQ(play.Frame, 10);
    EXPECT_NEAR(play.GameTime, 10 * Frame, 1e-9);
    // The first check states the delay in plain seconds; the next one holds it to the exact
    // quotient, leaving no room for rounding to whole frames.
    EXPECT_NEAR(play.StartTime - play.GameTime, 1.5117, 1e-4);
    EXPECT_DOUBLE_EQ(play.StartTime - play.GameTime, MusicDelay);

    // It sounds from game time 1.845 s: frame 55 is at 1.833 s, frame 56 at 1.867 s.
    StepTo(55);
    // A source waiting out its delay does not count as playing, although its play is already
    // recorded. The Jukebox below has to allow for this.
    EXPECT_FALSE(source.IsPlaying());
    StepTo(56);
    EXPECT_TRUE(source.IsPlaying());
    // Three seconds later it has ended: frame 145 is at 4.833 s, frame 146 at 4.867 s.
    StepTo(145);
    EXPECT_TRUE(source.IsPlaying());
    StepTo(146);
    EXPECT_FALSE(source.IsPlaying());
}

enum class Act { Play, Delayed, OneShot, Stop, Deactivate, Activate, Disable };

struct Step {
    // The game frame before which the action is applied. A probe of the same frame is read after
    // it.
    int Frame;
    Act What;
    std::uint64_t Delay = 0;
};

struct Probe {
    int Frame;
    bool Playing;
};

struct LifeCase {
    const char* Name;
    // Counted in sample frames of the clip, unlike the game frames in Steps and Probes.
    std::int64_t ClipFrames;
    bool Loop;
    std::vector<Step> Steps;
    std::vector<Probe> Probes;
    // For each play in order: whether the device was told to cut it short.
    std::vector<bool> CutShort;
};

// Carries out one row's action. A one-shot takes the source's own clip, so a case needs just one
// clip for both ways of playing.
void Apply(const Step& step, AudioSource& source) {
    switch (step.What) {
    case Act::Play:
        source.Play();
        break;
    case Act::Delayed:
        source.Play(step.Delay);
        break;
    case Act::OneShot:
        source.PlayOneShot(source.Clip());
        break;
    case Act::Stop:
        source.Stop();
        break;
    case Act::Deactivate:
        source.GameObject().SetActive(false);
        break;
    case Act::Activate:
        source.GameObject().SetActive(true);
        break;
    case Act::Disable:
        source.SetEnabled(false);
        break;
    }
}

TEST(AudioSourceLifeTest, IsPlayingOverAClipsLife) {
    // 1.01 s and 0.3 s at 44.1 kHz; frames are 1/30 s, so frame 30 is at 1.0 s and 31 at 1.033 s.
    constexpr std::int64_t Second = 44541;
    constexpr std::int64_t Short = 13230;
    // Each row gives the actions, the probes and the expected cuts. In "played again from the
    // start" the second play begins at frame 20, 0.667 s, and ends at 1.677 s: frame 50 at 1.667 s
    // still hears it, frame 51 at 1.7 s does not. Its first play is cut short by the second. In
    // "delayed" the sound starts right at frame 15, so the probes stand at 14 and 16. A clip that
    // ends by itself, or still loops at the last probe, counts as not cut.
    const LifeCase cases[] = {
        {"once through",
         Second,
         false,
         {{0, Act::Play}},
         {{0, true}, {30, true}, {31, false}, {90, false}},
         {false}},
        {"looping", Second, true, {{0, Act::Play}}, {{0, true}, {31, true}, {300, true}}, {false}},
        {"stopped midway",
         Second,
         false,
         {{0, Act::Play}, {10, Act::Stop}},
         {{9, true}, {10, false}, {20, false}},
         {true}},
        {"stopped while looping",
         Second,
         true,
         {{0, Act::Play}, {10, Act::Stop}},
         {{10, false}, {40, false}},
         {true}},
        {"deactivated, then active again",
         Second,
         true,
         {{0, Act::Play}, {10, Act::Deactivate}, {12, Act::Activate}},
         {{9, true}, {10, false}, {12, false}, {20, false}},
         {true}},
        {"disabled", Second, false, {{0, Act::Play}, {10, Act::Disable}}, {{9, true}, {10, false}}, {true}},
        // From 0.5 s to 1.51 s.
        {"delayed",
         Second,
         false,
         {{0, Act::Delayed, 22050}},
         {{0, false}, {14, false}, {16, true}, {45, true}, {46, false}},
         {false}},
        {"stopped during its delay",
         Second,
         false,
         {{0, Act::Delayed, 44100}, {10, Act::Stop}},
         {{40, false}},
         {true}},
        {"deactivated during its delay",
         Second,
         false,
         {{0, Act::Delayed, 22050}, {5, Act::Deactivate}},
         {{20, false}},
         {true}},
        {"played again from the start",
         Second,
         false,
         {{0, Act::Play}, {20, Act::Play}},
         {{31, true}, {50, true}, {51, false}},
         {true, false}},
        {"played again after its end",
         Second,
         false,
         {{0, Act::Play}, {40, Act::Play}},
         {{40, true}},
         {false, false}},
        // From 0.1 s to 0.4 s and from 0.167 s to 0.467 s.
        {"two one-shots",
         Short,
         false,
         {{3, Act::OneShot}, {5, Act::OneShot}},
         {{2, false}, {3, true}, {13, true}, {15, false}},
         {false, false}},
        {"one-shot deactivated",
         Short,
         false,
         {{3, Act::OneShot}, {5, Act::Deactivate}},
         {{5, false}},
         {true}},
        {"an empty clip", 0, false, {{0, Act::Play}}, {{0, false}, {1, false}}, {false}},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new player for each case starts again at frame 0 with an empty list of plays.
        HeadlessPlayer player;
        player.Start();
        AudioSource& source = player.Scene().CreateObject("Source").AddComponent<AudioSource>();
        source.SetClip(Clip("Sounds/Clip", c.ClipFrames));
        source.SetLoop(c.Loop);
        // The run ends with the last probe, so a step placed on a later frame would never be
        // applied.
        int last = 0;
        for (const Probe& probe : c.Probes) {
            last = std::max(last, probe.Frame);
        }
        // The order within a frame matters: actions first, then probes, then the frame itself. A
        // probe thus sees what an action did in its own frame, before time moves on. This is how
        // {10, Stop} and {10, false} fit together.
        for (int frame = 0; frame <= last; ++frame) {
            for (const Step& step : c.Steps) {
                if (step.Frame == frame) {
                    Apply(step, source);
                }
            }
            for (const Probe& probe : c.Probes) {
                if (probe.Frame == frame) {
                    EXPECT_EQ(source.IsPlaying(), probe.Playing) << "at frame " << frame;
                }
            }
            player.Step();
        }
        const std::vector<PlayRecord>& plays = player.Host().HeadlessAudio().Plays();
        // Must be fatal, since the loop below indexes CutShort by the number of plays.
        ASSERT_EQ(plays.size(), c.CutShort.size());
        for (std::size_t i = 0; i < plays.size(); ++i) {
            EXPECT_EQ(plays[i].Stopped, c.CutShort[i]) << "play " << i;
        }
    }
}

// Plays its clips in turn, each after the music's start delay and at least 2.5 s after the last.
class Jukebox : public ComponentOf<Jukebox> {
public:
    // Has to be filled before OnStart runs, which hands the routine a copy; later changes do not
    // reach it. It must not be empty, as the routine takes the first clip at once and divides by
    // the count.
    std::vector<std::shared_ptr<AudioClip>> Clips;

protected:
    void OnStart() override { StartRoutine(PlayInTurn(GameObject().GetComponent<AudioSource>(), Clips)); }

private:
    // The source lives on the routine's own object, so it outlives the routine.
    static Routine PlayInTurn(AudioSource* source, std::vector<std::shared_ptr<AudioClip>> clips) {
        co_await WaitForFrame{};
        for (std::size_t index = 0;; index = (index + 1) % clips.size()) {
            source->SetClip(clips[index]);
            source->Play(66666);
            // This wait must be longer than the start delay of 1.51 s. IsPlaying is false during
            // the delay, so with a shorter wait the loop below would end at once and the next clip
            // would replace this one before it was heard.
            co_await WaitForSeconds(2.5f);
            // Looks once a frame, so the next clip follows within a frame of the end of a long
            // one. A clip already over after the 2.5 s skips this loop.
            while (source->IsPlaying()) {
                co_await WaitForFrame{};
            }
        }
    }
};

// The long track needs 1.51 + 3 = 4.51 s from its request, more than the 2.5 s wait, so its end
// decides when the next begins. The short one is over after 1.51 + 0.5 = 2.01 s, so there the wait
// decides.
TEST_F(AudioSourceTest, ARoutineWaitingOnIsPlayingHearsEachTrackAfterTheDelay) {
    GameObject& music = scene.CreateObject("MusicManager");
    music.AddComponent<AudioSource>();
    // Three seconds, and half a second: shorter than the 2.5 s wait with its delay.
    const auto longTrack = Clip("Music/Long", 3 * 44100);
    const auto shortTrack = Clip("Music/Short", 22050);
    music.AddComponent<Jukebox>().Clips = {longTrack, shortTrack};
    // 360 frames are 12 s. The requests come at about 0, 4.5, 7.0 and 11.6 s, which is enough for
    // the four plays checked below.
    player.Step(360);

    // Fatal, because the first four records are read without further checks.
    ASSERT_GE(Plays().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("play " + std::to_string(i));
        const PlayRecord& play = Plays()[i];
        EXPECT_EQ(play.Clip, i % 2 == 0 ? "Music/Long" : "Music/Short");
        EXPECT_EQ(play.Source, "MusicManager");
        EXPECT_DOUBLE_EQ(play.StartTime - play.GameTime, MusicDelay);
        // No track may have been cut by the SetClip or Play of the one after it.
        EXPECT_FALSE(play.Stopped);
    }
    EXPECT_EQ(Plays()[0].Frame, 0);
    // After the long track, the next one is asked for within a frame of its end.
    const double longEnd = Plays()[0].StartTime + 3.0;
    EXPECT_GE(Plays()[1].GameTime, longEnd);
    EXPECT_LT(Plays()[1].GameTime, longEnd + Frame);
    // After the short one, the 2.5 s wait is what holds the next.
    EXPECT_NEAR(Plays()[2].GameTime - Plays()[1].GameTime, 2.5, Frame + 1e-6);
    // The third play is the long track again, so the fourth has to wait for its full three
    // seconds.
    EXPECT_GE(Plays()[3].GameTime, Plays()[2].StartTime + 3.0);
}

TEST(AudioSourceWithoutDeviceTest, WarnsOnceAndStaysSilent) {
    HeadlessPlayer player;
    // The services are taken as a copy, changed and handed back before the player starts, so the
    // source is created in a scene that has no device.
    Services services = player.Scene().Services();
    services.Audio = nullptr;
    player.Scene().SetServices(services);
    player.Start();
    AudioSource& source = player.Scene().CreateObject("Coin").AddComponent<AudioSource>();
    source.SetClip(Clip("Sounds/Coin", 44100));
    LogCapture log;
    // Three plays of different kinds, with a frame between them, must give one warning together.
    // The change of volume and the stop have to pass without a device, too.
    source.Play();
    source.PlayOneShot(source.Clip());
    player.Step();
    source.Play(66666);
    source.SetVolume(0.5f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "audio source Coin stays silent: the scene has no audio device"));
    // The player still owns its headless device, and nothing may reach it by another way.
    EXPECT_TRUE(player.Host().HeadlessAudio().Plays().empty());
}

TEST_F(AudioSourceTest, WhatCannotSoundIsRefusedOrWarnedAbout) {
    const auto coin = Clip("Sounds/Coin", 44100);
    AudioSource& source = AddSource("Coin", coin);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both ways of giving a volume refuse the same values. NaN is among them because it is neither
    // below 0 nor above 1.
    for (const float volume : {-0.1f, 1.01f, nan}) {
        EXPECT_THROW(source.SetVolume(volume), std::invalid_argument) << volume;
        EXPECT_THROW(source.PlayOneShot(coin, volume), std::invalid_argument) << volume;
    }
    // The source still has its initial volume, so no refused value was kept.
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);

    LogCapture log;
    AudioSource& silent = AddSource("Silent");
    silent.Play();
    silent.PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio source Silent has no clip to play"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio source Silent was given no clip to play once"));

    // The first two attempts meet an inactive object. The object is then made active again, so
    // that the disabled component alone is the reason for the third. Unlike the missing device
    // above, this warning comes each time, hence the count of 3.
    source.GameObject().SetActive(false);
    source.Play();
    source.PlayOneShot(coin);
    source.GameObject().SetActive(true);
    source.SetEnabled(false);
    source.Play();
    EXPECT_EQ(log.CountText("audio source Coin cannot play while it is not active and enabled"), 3u);
    EXPECT_TRUE(Plays().empty());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AnotherClipEndsTheOnePlayingButNotTheOneShots) {
    const auto theme = Clip("Music/Theme", 10 * 44100);
    AudioSource& source = AddSource("Music", theme);
    source.Play();
    source.PlayOneShot(Clip("Sounds/Coin", 44100));
    // Setting the clip it already has must not interrupt the source; only a different one ends the
    // play.
    source.SetClip(theme);
    EXPECT_FALSE(Plays()[0].Stopped);
    source.SetClip(Clip("Music/Other", 10 * 44100));
    EXPECT_TRUE(Plays()[0].Stopped);
    EXPECT_FALSE(Plays()[1].Stopped);
    // Still true, though the theme has ended and the new clip was not started: the coin sounds on,
    // and one-shots count as playing.
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ACopyKeepsTheSettingsButNotWhatTheOriginalPlays) {
    AudioSource& original = AddSource("Music", Clip("Music/Theme", 10 * 44100));
    original.SetVolume(0.3f);
    original.SetLoop(true);
    original.Play();
    StepTo(2);
    GameObject& copy = scene.Instantiate(original.GameObject());
    AudioSource& source = *copy.GetComponent<AudioSource>();
    // The copy takes over the settings but no voice, so it is silent while the original plays on.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Clip(), original.Clip());
    EXPECT_FLOAT_EQ(source.Volume(), 0.3f);
    EXPECT_TRUE(source.Loop());
    // Stopping the copy leaves the original's voice alone.
    source.Stop();
    source.Play();
    EXPECT_FALSE(Plays()[0].Stopped);
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[1].Source, "Music(Clone)");
    EXPECT_EQ(scene.Enabled<AudioSource>().Count(), 2u);
    copy.SetActive(false);
    // An inactive object's source leaves the scene's enabled ones, and its voice is cut with it.
    // The original is touched by neither.
    EXPECT_EQ(scene.Enabled<AudioSource>().Count(), 1u);
    EXPECT_TRUE(Plays()[1].Stopped);
    EXPECT_TRUE(original.IsPlaying());
}

TEST_F(AudioSourceTest, ADestroyedSourceAndAClosingSceneStopWhatTheyPlay) {
    AudioSource& doomed = AddSource("Doomed", Clip("Music/Theme", 10 * 44100));
    doomed.Play();
    scene.Destroy(doomed.GameObject());
    // The frame is run before the check, so the destruction has taken effect by then.
    player.Step();
    EXPECT_TRUE(Plays()[0].Stopped);

    // A device lent from outside outlives the scene and sees the closing scene stop its sources.
    HeadlessAudioDevice lent;
    // Held by pointer so that the player and its scene can be closed in the middle of the test,
    // while the device is still there to be read.
    auto other = std::make_unique<HeadlessPlayer>();
    Services services = other->Scene().Services();
    services.Audio = &lent;
    other->Scene().SetServices(services);
    other->Start();
    AudioSource& looping = other->Scene().CreateObject("Loop").AddComponent<AudioSource>();
    looping.SetClip(Clip("Music/Theme", 44100));
    // A looping clip has no end of its own, so only the closing scene can account for the stop.
    looping.SetLoop(true);
    looping.Play();
    ASSERT_EQ(lent.Plays().size(), 1u);
    EXPECT_FALSE(lent.Plays()[0].Stopped);
    other.reset();
    EXPECT_TRUE(lent.Plays()[0].Stopped);
}

// Runs a fixed pattern of one-shots until the sources have grown to their needs, then measures a
// longer stretch that must not allocate at all.
TEST_F(AudioSourceTest, CoinSoundsOfASteadyGameAllocateNothing) {
    // One source a board slot, as the coin sounds have them, and one for the merge sound.
    GameObject& manager = scene.CreateObject("AudioManager");
    AudioSource& merge = manager.AddComponent<AudioSource>();
    std::vector<AudioSource*> slots;
    for (int i = 0; i < 25; ++i) {
        AudioSource& slot = scene.CreateObject("AudGo", &manager).AddComponent<AudioSource>();
        slot.SetVolume(0.5f);
        slots.push_back(&slot);
    }
    // 0.31 s: an end never falls on a frame's time, where rounding would decide the overlap.
    const auto coin = Clip("Sounds/GoldCoinPop", 13671); // longer than a short string holds
    const auto merged = Clip("Sounds/Merge", 44100);
    // Two coins a frame: on the first three slots several overlap at a time.
    const auto playFrame = [&](std::int64_t frame) {
        // The first coin goes round all 25 slots, the second round the first three. Those three
        // get one at least every third frame, and a coin of 0.31 s spans 9.3 frames, so about four
        // overlap on a slot. In frame 0 both land on slot 0.
        slots[static_cast<std::size_t>(frame % 25)]->PlayOneShot(coin);
        slots[static_cast<std::size_t>(frame % 3)]->PlayOneShot(coin);
        if (frame % 10 == 0) {
            merge.PlayOneShot(merged);
        }
        player.Step();
    };
    // The pattern repeats every 75 frames: once through it, every source has room for its most
    // overlapping one-shots.
    for (int i = 0; i < 75; ++i) {
        // The frame number comes from the scene, so the measured loop continues the pattern where
        // this one leaves off.
        playFrame(scene.Time().FrameCount());
    }
    // Read only after the warm-up, so the growth there does not count. What follows covers whole
    // frames, the player's step included, not just the calls that start a sound.
    const std::uint64_t before = AllocationCount();
    for (int i = 0; i < 120; ++i) {
        playFrame(scene.Time().FrameCount());
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    // Shows that the sounds were really played: 75 + 120 = 195 frames with two coins each, and a
    // merge sound at frames 0, 10 and so on up to 190, which makes 20.
    EXPECT_EQ(Plays().size(), 195u * 2 + 20u);
}

} // namespace
} // namespace Platform
