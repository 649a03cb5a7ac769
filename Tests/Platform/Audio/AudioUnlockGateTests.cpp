/*
 * Checks a gate that stands in front of an audio device and holds starts back until a predicate
 * says the output runs. While locked, effects whose moment passes are dropped, and music and loops
 * wait; the update that finds the output running passes on what is left, and later starts go
 * straight through. The fixture flips the predicate with a flag, and a fake device records what
 * arrives. Voices come from the gate and are handed back to it, whether the start is still held or
 * already passed on.
 */
#include "Platform/Assets/AudioClip.h"
#include "Platform/Audio/AudioUnlockGate.h"
#include "Platform/Audio/HeadlessAudioDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
namespace {

// A recording device that also follows pauses and, when told to, hears its voices.
class FakeDevice : public HeadlessAudioDevice {
public:
    Voice Start(const VoiceStart& start) override {
        // Noted before forwarding, so entry i tells whether the device was paused when play i was
        // started.
        PausedAtStart.push_back(Paused);
        return HeadlessAudioDevice::Start(start);
    }
    void Update(double gameTime) override { LastUpdate = gameTime; }
    void Pause() override { Paused = true; }
    void Resume() override { Paused = false; }
    // An empty result means the device cannot tell, which leaves the answer to the gate's own
    // account. With `Hears` set, one chosen voice sounds and all others are silent.
    std::optional<bool> Sounding(Voice voice) const override {
        if (!Hears) {
            return std::nullopt;
        }
        return voice == HeardVoice;
    }

    bool Paused = false;
    std::vector<bool> PausedAtStart;
    double LastUpdate = -1;
    bool Hears = false;
    Voice HeardVoice = 0;
};

// Ten seconds at the reference rate.
std::shared_ptr<AudioClip> TenSecondClip(std::string path) {
    return std::make_shared<AudioClip>(std::move(path), 1, 44100, 10 * 44100);
}

enum class Kind { OneShot, Effect, LoopedEffect, Music, MusicOneShot };

// The delay is given both as a time and in samples: time 1.0 with delay 2.0 gives a start time of
// 3.0 and 88200 samples. Only `LoopedEffect` loops, so plain music waits at the gate because of
// its channel, not a loop flag.
VoiceStart Request(Kind kind, double time, double delay = 0) {
    VoiceStart start;
    start.Clip = TenSecondClip(kind == Kind::Music || kind == Kind::MusicOneShot ? "Music/A" : "Sounds/Coin");
    start.RequestTime = time;
    start.StartTime = time + delay;
    start.DelaySamples = static_cast<std::uint64_t>(delay * 44100);
    start.OneShot = kind == Kind::OneShot || kind == Kind::MusicOneShot;
    start.Loop = kind == Kind::LoopedEffect;
    start.Channel =
        kind == Kind::Music || kind == Kind::MusicOneShot ? AudioChannel::Music : AudioChannel::Effects;
    return start;
}

// The gate refers to the device and its predicate reads the two fields above it, so all three are
// declared before the gate.
class AudioUnlockGateTest : public ::testing::Test {
protected:
    const std::vector<PlayRecord>& Plays() const { return device.Plays(); }

    FakeDevice device;
    bool outputRuns = false;
    // Counts the predicate's calls, to show that an open gate stops asking.
    int asked = 0;
    AudioUnlockGate gate{device, [this] {
                             ++asked;
                             return outputRuns;
                         }};
};

struct LockedCase {
    const char* Name;
    Kind What;
    // Told as sounding while locked, and played at the unlock.
    bool Waits;
};

TEST_F(AudioUnlockGateTest, WhileLockedEffectsWhoseMomentPassesAreDroppedAndMusicAndLoopsWait) {
    const LockedCase cases[] = {
        {"one-shot", Kind::OneShot, false},           {"effect", Kind::Effect, false},
        {"looped effect", Kind::LoopedEffect, true},  {"music", Kind::Music, true},
        {"music one-shot", Kind::MusicOneShot, true},
    };
    std::vector<AudioDevice::Voice> voices;
    for (const LockedCase& locked : cases) {
        voices.push_back(gate.Start(Request(locked.What, 1.0)));
    }
    // The first update falls on the requested moment itself, the second well after it, with the
    // output still locked at both.
    gate.Update(1.0);
    gate.Update(5.0);
    EXPECT_TRUE(Plays().empty()) << "nothing reaches the suspended output";
    for (std::size_t i = 0; i < voices.size(); ++i) {
        // An empty optional equals neither true nor false, so the gate has to give a definite
        // answer for each held or dropped voice.
        EXPECT_EQ(gate.Sounding(voices[i]), cases[i].Waits) << cases[i].Name;
    }

    outputRuns = true;
    // The clips last ten seconds, so music counted from its request at 1.0 would be over by 11.0.
    // It still has to play whole from 30.0.
    gate.Update(30.0);
    std::vector<std::string> passed;
    for (const PlayRecord& play : Plays()) {
        EXPECT_DOUBLE_EQ(play.GameTime, 30.0);
        EXPECT_DOUBLE_EQ(play.StartTime, 30.0) << "from its beginning at the unlock, not at a time gone by";
        passed.push_back(std::string(play.Clip) + (play.Loop ? " loop" : "") + (play.OneShot ? " once" : ""));
    }
    // Held starts arrive in the order they were requested.
    EXPECT_EQ(passed, (std::vector<std::string>{"Sounds/Coin loop", "Music/A", "Music/A once"}));
    EXPECT_DOUBLE_EQ(device.LastUpdate, 30.0) << "the device is updated after what was passed on";
}

TEST_F(AudioUnlockGateTest, AStartStillAheadAtTheUnlockKeepsItsTime) {
    const AudioDevice::Voice coin = gate.Start(Request(Kind::OneShot, 1.0, 2.0));
    gate.Start(Request(Kind::Music, 1.0, 1.5));
    gate.Update(1.0);
    EXPECT_EQ(gate.Sounding(coin), false) << "an effect waiting for its time is silent";
    outputRuns = true;
    gate.Update(2.0);
    // Both starts lie ahead of the unlock at 2.0, so they keep their times, and they come in order
    // of request: 3.0 before 2.5.
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_DOUBLE_EQ(Plays()[0].StartTime, 3.0);
    EXPECT_DOUBLE_EQ(Plays()[1].StartTime, 2.5);
}

TEST_F(AudioUnlockGateTest, AnEffectWhoseMomentComesInTheFrameOfTheUnlockSounds) {
    gate.Start(Request(Kind::OneShot, 2.0));
    outputRuns = true;
    // The start time equals the time of the unlocking update, the edge at which an effect is not
    // yet late.
    gate.Update(2.0);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].Clip, "Sounds/Coin");
}

TEST_F(AudioUnlockGateTest, AStoppedHeldVoiceNeverSounds) {
    const AudioDevice::Voice music = gate.Start(Request(Kind::Music, 1.0));
    const AudioDevice::Voice loop = gate.Start(Request(Kind::LoopedEffect, 1.0));
    gate.Update(2.0);
    // The device has not heard of this voice yet, so the stop has to take effect on the held
    // start.
    gate.Stop(music);
    EXPECT_EQ(gate.Sounding(music), false);
    outputRuns = true;
    gate.Update(3.0);
    ASSERT_EQ(Plays().size(), 1u) << "only the loop is passed on";
    EXPECT_TRUE(Plays()[0].Loop);

    // Once passed on, a stop reaches the device.
    gate.Stop(loop);
    EXPECT_TRUE(Plays()[0].Stopped);
    EXPECT_EQ(gate.Sounding(loop), false);
}

TEST_F(AudioUnlockGateTest, VolumesSetWhileLockedApplyAtTheUnlockAndAfter) {
    FakeDevice other;
    other.SetChannelVolume(AudioChannel::Effects, 0.5f);
    // Built over a device whose volume was already changed. No update runs on this gate, so the
    // value must be there from construction.
    const AudioUnlockGate second(other, [] { return true; });
    EXPECT_FLOAT_EQ(second.ChannelVolume(AudioChannel::Effects), 0.5f) << "it takes the device's volumes";

    const AudioDevice::Voice music = gate.Start(Request(Kind::Music, 1.0));
    // The voice's own volume is kept with the held start, while the channel volume reaches the
    // device at once.
    gate.SetVolume(music, 0.4f);
    gate.SetChannelVolume(AudioChannel::Music, 0.5f);
    EXPECT_FLOAT_EQ(device.ChannelVolume(AudioChannel::Music), 0.5f);
    outputRuns = true;
    gate.Update(2.0);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_FLOAT_EQ(Plays()[0].OwnVolume, 0.4f);
    // Own volume times channel volume: 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(Plays()[0].Volume, 0.2f);

    gate.SetVolume(music, 0.8f);
    gate.SetChannelVolume(AudioChannel::Music, 1.0f);
    // After the start both changes act on the playing voice: 0.8 * 1.0 = 0.8.
    EXPECT_FLOAT_EQ(Plays()[0].VolumeNow, 0.8f);
}

TEST_F(AudioUnlockGateTest, MusicUnlockedDuringAPauseWaitsForTheResumeOnTheDevice) {
    gate.Start(Request(Kind::Music, 1.0));
    gate.Update(1.0);
    gate.Pause();
    EXPECT_TRUE(device.Paused) << "the device follows a pause while locked";
    // Game time stands still in the pause; the player's touch lets the page sound.
    outputRuns = true;
    gate.Update(1.5);
    ASSERT_EQ(Plays().size(), 1u);
    // Exactly one entry, and true: the held start is handed over during the pause instead of
    // waiting for the resume.
    EXPECT_EQ(device.PausedAtStart, std::vector<bool>{true}) << "passed on to a paused device";
    gate.Resume();
    EXPECT_FALSE(device.Paused);
}

TEST_F(AudioUnlockGateTest, ResumingWhileStillLockedPassesNothingOn) {
    gate.Start(Request(Kind::Music, 1.0));
    gate.Pause();
    // A resume is not an unlock: the output still does not run, so the update after it must hold
    // the music back.
    gate.Resume();
    gate.Update(2.0);
    EXPECT_TRUE(Plays().empty());
}

TEST_F(AudioUnlockGateTest, MusicPassedOnIsToldAsSoundingForItsLengthFromTheUnlock) {
    const AudioDevice::Voice music = gate.Start(Request(Kind::Music, 1.0));
    gate.Update(1.0);
    outputRuns = true;
    // The unlock at 20.0 plus the clip's ten seconds puts the end at 30.0, which itself counts as
    // over.
    gate.Update(20.0);
    // The device cannot tell: the gate's own account, from the unlock rather than the request.
    gate.Update(29.9);
    EXPECT_EQ(gate.Sounding(music), true);
    gate.Update(30.0);
    EXPECT_EQ(gate.Sounding(music), false);

    // A device that hears its voices has the last word.
    device.Hears = true;
    device.HeardVoice = 1;
    // By the gate's own count the music ended at 30.0, so a true here can only come from the
    // device.
    EXPECT_EQ(gate.Sounding(music), true);
    device.HeardVoice = 0;
    // Going back to 25.0 puts the time inside the gate's own span again, so the false below must
    // be the device's answer.
    gate.Update(25.0);
    EXPECT_EQ(gate.Sounding(music), false);
}

TEST_F(AudioUnlockGateTest, OnceUnlockedEverythingPassesStraightThrough) {
    outputRuns = true;
    // Nothing is held at this point; the update alone opens the gate.
    gate.Update(0.5);
    const AudioDevice::Voice coin = gate.Start(Request(Kind::OneShot, 1.0));
    ASSERT_EQ(Plays().size(), 1u) << "at once, not at the next update";
    gate.SetVolume(coin, 0.3f);
    EXPECT_FLOAT_EQ(Plays()[0].OwnVolume, 0.3f);
    device.Hears = true;
    // The gate's voice doubles as the device's number here, which works because the two agree for
    // this first start.
    device.HeardVoice = coin;
    EXPECT_EQ(gate.Sounding(coin), true);
    gate.Stop(coin);
    EXPECT_TRUE(Plays()[0].Stopped);

    const int askedAtTheUnlock = asked;
    // With the output reported as stopped again, neither the update nor the start may consult the
    // predicate or hold anything back.
    outputRuns = false;
    gate.Update(2.0);
    gate.Start(Request(Kind::OneShot, 2.0));
    EXPECT_EQ(asked, askedAtTheUnlock) << "the gate stays open";
    EXPECT_EQ(Plays().size(), 2u);
}

} // namespace
} // namespace Platform
