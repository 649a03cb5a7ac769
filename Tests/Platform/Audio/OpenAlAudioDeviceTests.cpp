#include "Bench/Support/AllocationCounter.h"
#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/OggReader.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/OpenAlAudioDevice.h"
#include "Platform/Audio/OpenAlErrorLog.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/Audio/StereoMix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {
namespace {

using GroveTests::StereoMix;

constexpr int Rate = 44100;
// A frame of the headless backend, in frames of sound.
constexpr std::size_t FrameOfSound = Rate / 30;
constexpr double Frame = 1.0 / 30.0;
// Every tone is a multiple of 20 Hz, so that a 50 ms stretch holds whole periods of each.
constexpr double Window = 0.05;

std::shared_ptr<AudioClip> Sine(std::string path, double frequency, double seconds, double amplitude = 0.25,
                                int sampleRate = Rate) {
    return std::make_shared<AudioClip>(std::move(path), 1, sampleRate,
                                       GroveTests::SineSamples(frequency, seconds, amplitude, sampleRate));
}

// The scene of a headless host whose audio is OpenAL's loopback mix; each frame is followed by its
// 1/30 s of sound, as a sound card would play it while the next frame is made.
class OpenAlDeviceTest : public ::testing::Test {
protected:
    OpenAlDeviceTest() {
        Services services = scene.Services();
        services.Audio = device.get();
        scene.SetServices(services);
        player.Start();
    }

    void SetUp() override { ASSERT_NE(device, nullptr) << "OpenAL Soft's loopback device did not open"; }

    AudioSource& AddSource(std::string name, std::shared_ptr<AudioClip> clip = nullptr) {
        AudioSource& source = scene.CreateObject(std::move(name)).AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }

    // As the host runs a frame: the device's update with the frame's game time, then the frame's
    // sound; the mix's time then equals game time.
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            device->Update(scene.Time().GameTime());
            device->Render(mix.Grow(FrameOfSound));
            player.Step(1);
        }
    }
    void RunFor(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / Frame))); }
    // Sound that plays while no frame runs (the game paused).
    void RenderFor(double seconds) {
        device->Render(mix.Grow(static_cast<std::size_t>(std::lround(seconds * Rate))));
    }
    double Left(double frequency, double from) const {
        return mix.Amplitude(StereoMix::Left, frequency, from, from + Window);
    }

    // Declared first: the scene's sources still stop their voices as it closes.
    std::unique_ptr<OpenAlAudioDevice> device = OpenAlAudioDevice::OpenLoopback(Rate);
    HeadlessPlayer player;
    Scene& scene = player.Scene();
    StereoMix mix{Rate};
};

// What a mono clip of amplitude A gives on one side: OpenAL pans it to the middle, at somewhere
// between half and all of A on each side; silence is far below either.
constexpr double Loud = 0.25;
constexpr double Heard = 0.3 * Loud;
constexpr double Silent = 0.01 * Loud;

TEST_F(OpenAlDeviceTest, ClipOneShotOverItAndDelayedStartSoundAtTheirGameTimes) {
    AudioSource& music = AddSource("Music", Sine("Sounds/Low", 600, 0.2));
    AudioSource& later = AddSource("Later", Sine("Sounds/High", 1000, 0.15));
    music.Play();
    later.Play(13230); // 0.3 s
    RunFrames(3);
    music.PlayOneShot(Sine("Sounds/Coin", 1500, 0.15));
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(later.IsPlaying());
    RunFor(0.5);

    // The clip alone, then the one-shot over it, then the one-shot alone.
    EXPECT_GT(Left(600, 0.0), Heard);
    EXPECT_LT(Left(1500, 0.0), Silent);
    EXPECT_GT(Left(600, 0.1), Heard);
    EXPECT_GT(Left(1500, 0.1), Heard);
    EXPECT_LT(Left(600, 0.2), Silent);
    EXPECT_GT(Left(1500, 0.2), Heard);
    EXPECT_LT(Left(1500, 0.25), Silent);
    // The delayed start: silence until its game time, then the tone for its length.
    for (double from = 0; from < 0.3 - Window / 2; from += Window) {
        EXPECT_LT(Left(1000, from), Silent) << "at " << from << " s";
    }
    // To the sample (the sine's first is 0): the game time of its start falls on a frame.
    EXPECT_NEAR(mix.Onset(0.25, 0.01), 0.3, 2.0 / Rate);
    EXPECT_GT(Left(1000, 0.3), Heard);
    EXPECT_GT(Left(1000, 0.4), Heard);
    EXPECT_LT(Left(1000, 0.45), Silent);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(later.IsPlaying());
}

TEST_F(OpenAlDeviceTest, VolumeScalesTheAmplitude) {
    const auto tone = Sine("Sounds/Tone", 600, 0.1);
    struct Case {
        float Volume;
        float OneShotScale;
        double Expected;
    };
    const Case cases[] = {{1.0f, 1.0f, 1.0}, {0.5f, 1.0f, 0.5}, {0.5f, 0.5f, 0.25}, {0.0f, 1.0f, 0.0}};
    std::vector<double> heard;
    for (const Case& row : cases) {
        AudioSource& source = AddSource("Source");
        source.SetVolume(row.Volume);
        source.PlayOneShot(tone, row.OneShotScale);
        const double from = mix.Seconds();
        RunFor(0.2);
        heard.push_back(Left(600, from + 0.02));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(heard[i], heard[0] * cases[i].Expected, 0.02 * heard[0]) << "volume " << cases[i].Volume;
    }
}

TEST_F(OpenAlDeviceTest, VolumeChangeReachesWhatSounds) {
    AudioSource& source = AddSource("Source", Sine("Sounds/Long", 600, 1.0));
    source.Play();
    RunFor(0.1);
    source.SetVolume(0.5f);
    RunFor(0.1);
    EXPECT_NEAR(Left(600, 0.15), 0.5 * Left(600, 0.0), 0.02 * Left(600, 0.0));
}

TEST_F(OpenAlDeviceTest, AChannelsVolumeScalesWhatSoundsOnItAndWhatStartsLater) {
    AudioSource& music = AddSource("Music", Sine("Music/Theme", 600, 1.0));
    music.SetChannel(AudioChannel::Music);
    AudioSource& effects = AddSource("Effects", Sine("Sounds/Rain", 1000, 1.0));
    music.Play();
    effects.Play();
    RunFor(0.1);
    device->SetChannelVolume(AudioChannel::Music, 0.0f);
    RunFor(0.1);
    device->SetChannelVolume(AudioChannel::Music, 0.5f);
    device->SetChannelVolume(AudioChannel::Effects, 0.0f);
    // A one-shot that starts on a silenced channel stays silent, its source's volume or not.
    effects.PlayOneShot(Sine("Sounds/Coin", 1500, 0.1));
    RunFor(0.1);

    const double musicAtFirst = Left(600, 0.02);
    ASSERT_GT(musicAtFirst, Heard);
    EXPECT_LT(Left(600, 0.15), Silent);
    EXPECT_GT(Left(1000, 0.15), Heard) << "the effects' channel kept its volume";
    EXPECT_NEAR(Left(600, 0.25), 0.5 * musicAtFirst, 0.02 * musicAtFirst);
    EXPECT_LT(Left(1000, 0.25), Silent);
    EXPECT_LT(Left(1500, 0.22), Silent);
}

TEST_F(OpenAlDeviceTest, LoopSoundsUntilStopped) {
    // 30 whole periods: the loop's seam is inaudible, so every stretch sounds alike.
    AudioSource& source = AddSource("Source", Sine("Sounds/Hum", 600, 0.05));
    source.SetLoop(true);
    source.Play();
    RunFor(0.4);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    RunFor(0.1);
    const double first = Left(600, 0.0);
    EXPECT_GT(first, Heard);
    for (double from = Window; from < 0.4 - Window / 2; from += Window) {
        EXPECT_NEAR(Left(600, from), first, 0.01 * first) << "at " << from << " s";
    }
    EXPECT_LT(mix.Peak(0.4, 0.5), 1e-4);
}

TEST_F(OpenAlDeviceTest, FullPoolCutsTheOldestOneShot) {
    AudioSource& first = AddSource("First");
    AudioSource& crowd = AddSource("Crowd");
    AudioSource& last = AddSource("Last");
    first.PlayOneShot(Sine("Sounds/First", 600, 1.0, 0.05));
    RunFrames(1);
    const auto many = Sine("Sounds/Many", 1000, 1.0, 0.04);
    for (std::size_t i = 1; i < OpenAlAudioDevice::OneShotSources; ++i) {
        crowd.PlayOneShot(many);
    }
    RunFrames(2);
    last.PlayOneShot(Sine("Sounds/Last", 1500, 1.0, 0.05));
    RunFor(0.2);

    EXPECT_GT(Left(600, 0.04), 0.3 * 0.05);
    EXPECT_LT(Left(600, 0.12), 0.01 * 0.05);
    EXPECT_GT(Left(1500, 0.12), 0.3 * 0.05);
    EXPECT_GT(Left(1000, 0.12), 15 * 0.3 * 0.04);
    // The cut one-shot's source knows it is silent, though its clip would still have 0.7 s to go.
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(crowd.IsPlaying());
    EXPECT_TRUE(last.IsPlaying());
}

TEST_F(OpenAlDeviceTest, StopCutsWhatSoundsAndWhatWaits) {
    AudioSource& source = AddSource("Source", Sine("Sounds/Low", 600, 1.0));
    AudioSource& waiting = AddSource("Waiting", Sine("Sounds/High", 1000, 0.1));
    source.Play();
    source.PlayOneShot(Sine("Sounds/Coin", 1500, 1.0));
    waiting.Play(4410); // 0.1 s
    RunFrames(1);
    source.Stop();
    waiting.Stop();
    RunFor(0.3);
    EXPECT_GT(Left(600, 0.0) + Left(1500, 0.0), 2 * Heard);
    EXPECT_LT(mix.Peak(Frame, 0.3), 1e-4);
}

TEST_F(OpenAlDeviceTest, StopReachesWhatStillSoundsPastItsGameTime) {
    AudioSource& source = AddSource("Source", Sine("Sounds/Low", 600, 0.2));
    source.Play();
    // The game runs ahead of the sound card: 0.3 s of game time while nothing was mixed.
    for (int i = 0; i < 9; ++i) {
        device->Update(scene.Time().GameTime());
        player.Step(1);
    }
    EXPECT_TRUE(source.IsPlaying());
    RenderFor(Window);
    source.SetVolume(0.5f);
    // OpenAL glides to a new gain over its next mixing step.
    RenderFor(2 * Window);
    source.Stop();
    RunFor(0.2);
    EXPECT_GT(Left(600, 0.0), Heard);
    EXPECT_NEAR(Left(600, 2 * Window), 0.5 * Left(600, 0.0), 0.02 * Left(600, 0.0));
    EXPECT_LT(mix.Peak(3 * Window, 0.4), 1e-4);
}

TEST_F(OpenAlDeviceTest, PauseHoldsWhatSoundsAndWhatWaits) {
    AudioSource& playing = AddSource("Playing", Sine("Sounds/Low", 600, 0.3));
    AudioSource& waiting = AddSource("Waiting", Sine("Sounds/High", 1000, 0.1));
    playing.Play();
    waiting.Play(8820); // 0.2 s
    RunFor(0.1);
    device->Pause();
    // Real time passes and frames may still reach the device with the game time standing still.
    for (int i = 0; i < 6; ++i) {
        device->Update(scene.Time().GameTime());
        RenderFor(Frame);
    }
    EXPECT_TRUE(playing.IsPlaying());
    device->Resume();
    RunFor(0.4);

    EXPECT_GT(Left(600, 0.05), Heard);
    EXPECT_LT(mix.Peak(0.1, 0.3), 1e-4);
    // After the pause: what was left of the clip (0.2 s), and the waiting voice 0.1 s of game time on.
    EXPECT_GT(Left(600, 0.3), Heard);
    EXPECT_GT(Left(600, 0.45), Heard);
    EXPECT_LT(Left(600, 0.5), Silent);
    EXPECT_LT(Left(1000, 0.3), Silent);
    EXPECT_LT(Left(1000, 0.35), Silent);
    EXPECT_GT(Left(1000, 0.4), Heard);
    EXPECT_LT(Left(1000, 0.5), Silent);
}

TEST_F(OpenAlDeviceTest, StereoClipKeepsItsSides) {
    std::vector<std::int16_t> samples = GroveTests::SineSamples(600, 0.1, Loud, Rate, 2);
    const std::vector<std::int16_t> right = GroveTests::SineSamples(1500, 0.1, Loud, Rate);
    for (std::size_t i = 0; i < right.size(); ++i) {
        samples[i * 2 + 1] = right[i];
    }
    AddSource("Stereo", std::make_shared<AudioClip>("Sounds/Stereo", 2, Rate, std::move(samples))).Play();
    RunFor(0.1);
    EXPECT_GT(mix.Amplitude(StereoMix::Left, 600, 0.02, 0.07), 0.9 * Loud);
    EXPECT_LT(mix.Amplitude(StereoMix::Left, 1500, 0.02, 0.07), Silent);
    EXPECT_GT(mix.Amplitude(StereoMix::Right, 1500, 0.02, 0.07), 0.9 * Loud);
    EXPECT_LT(mix.Amplitude(StereoMix::Right, 600, 0.02, 0.07), Silent);
}

TEST_F(OpenAlDeviceTest, ClipIsUploadedOnceAndFreedWhenGone) {
    LogCapture log;
    AudioSource& source = AddSource("Source");
    auto low = Sine("Sounds/Low", 600, 0.05);
    source.PlayOneShot(low);
    source.PlayOneShot(low);
    EXPECT_EQ(device->BufferedClips(), 1u);
    RunFor(0.1);
    low.reset();
    RunFrames(1);
    EXPECT_EQ(device->BufferedClips(), 0u);
    // A new clip is uploaded afresh; should it lie where the old one lay, it is not taken for it.
    const double from = mix.Seconds();
    source.PlayOneShot(Sine("Sounds/High", 1500, 0.05));
    RunFor(0.1);
    EXPECT_GT(Left(1500, from), Heard);
    EXPECT_LT(Left(600, from), Silent);
    // The idle sources let go of the old buffer before it was freed.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(OpenAlDeviceTest, ClipWithoutSamplesStaysSilentWithOneWarning) {
    LogCapture log;
    AudioSource& source =
        AddSource("Source", std::make_shared<AudioClip>("Sounds/HeaderOnly", 1, Rate, 4410));
    source.Play();
    RunFrames(1);
    source.Play();
    RunFrames(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.CountText("audio clip Sounds/HeaderOnly stays silent: it was loaded without its samples"),
              1u);
    EXPECT_LT(mix.Peak(0, mix.Seconds()), 1e-4);
}

TEST_F(OpenAlDeviceTest, AnAlErrorIsLoggedOnceWithItsCall) {
    LogCapture log;
    OpenAlErrorLog errors;
    EXPECT_TRUE(errors.Check("alSourcePlay"));
    device->Update(0); // makes the device's context current
    const ALuint noSource = 4242;
    for (int i = 0; i < 3; ++i) {
        alSourcePlay(noSource);
        EXPECT_FALSE(errors.Check("alSourcePlay"));
    }
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "OpenAL: alSourcePlay failed with AL_INVALID_NAME (said once; sound may be missing)"));
}

// Tone.ogg: 0.5 s of a 440 Hz sine at 22050 Hz, streamed as music is.
class OpenAlStreamTest : public OpenAlDeviceTest {
protected:
    static std::shared_ptr<AudioClip> ReadTone(bool streamed) {
        return OggReader::Read(GROVE_TEST_DATA "/Assets/Sounds/Tone.ogg", "Tone.ogg", "Sounds/Tone", true,
                               streamed ? 0.25 : OggReader::StreamThreshold);
    }
    const std::shared_ptr<AudioClip> tone = ReadTone(true);
};

TEST_F(OpenAlStreamTest, LongOggKeepsItsBytesInsteadOfSamples) {
    EXPECT_TRUE(tone->Streamed());
    EXPECT_FALSE(tone->Decoded());
    EXPECT_TRUE(tone->Samples().empty());
    EXPECT_EQ(tone->EncodedBytes().size(),
              std::filesystem::file_size(GROVE_TEST_DATA "/Assets/Sounds/Tone.ogg"));
    EXPECT_EQ(tone->Channels(), 1);
    EXPECT_EQ(tone->SampleRate(), 22050);
    EXPECT_EQ(tone->Frames(), 11025);
    EXPECT_FALSE(ReadTone(false)->Streamed());
}

TEST_F(OpenAlStreamTest, StreamSoundsAsTheDecodedClipAndEnds) {
    AudioSource& streamed = AddSource("Streamed", tone);
    streamed.Play();
    RunFor(0.7);
    EXPECT_FALSE(streamed.IsPlaying());
    AudioSource& decoded = AddSource("Decoded", ReadTone(false));
    decoded.Play();
    RunFor(0.7);

    for (double from = 0; from < 0.5 - Window / 2; from += Window) {
        EXPECT_NEAR(Left(440, from), Left(440, 0.7 + from), 0.02 * Left(440, 0.7 + from))
            << "at " << from << " s";
    }
    EXPECT_GT(Left(440, 0.2), Heard);
    EXPECT_LT(mix.Peak(0.52, 0.7), 1e-4);
}

TEST_F(OpenAlStreamTest, LoopingStreamGoesOnFromItsStart) {
    AudioSource& source = AddSource("Music", tone);
    source.SetLoop(true);
    source.Play();
    RunFor(1.6);
    EXPECT_TRUE(source.IsPlaying());
    const double level = Left(440, 0.1);
    EXPECT_GT(level, Heard);
    // Across every seam (0.5, 1.0, 1.5 s) and every refilled buffer the tone goes on.
    for (double from = 0; from < 1.6 - Window / 2; from += Window / 2) {
        EXPECT_GT(Left(440, from), 0.9 * level) << "at " << from << " s";
    }
    source.Stop();
    RunFor(0.1);
    EXPECT_LT(mix.Peak(1.6, 1.7), 1e-4);
}

TEST_F(OpenAlStreamTest, DamagedStreamPlaysWhatItCanAndEnds) {
    // The file without its last tenth (most of it is headers): 0.14 s of sound, which claims the
    // whole length as a damaged file's last page might.
    const std::span<const std::uint8_t> whole = tone->EncodedBytes();
    const auto cut = std::make_shared<AudioClip>(
        "Sounds/Cut", 1, 22050, 11025,
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() * 9 / 10));
    AudioSource& source = AddSource("Music", cut);
    source.Play();
    RunFor(0.6);
    EXPECT_GT(Left(440, 0.05), Heard);
    EXPECT_LT(mix.Peak(0.2, 0.6), 1e-4);
    // Its game-time account would have it sound to 0.5 s; the device knows better.
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(OpenAlStreamTest, StreamThatCannotBeOpenedStaysSilentWithOneWarning) {
    LogCapture log;
    const auto garbage = std::make_shared<AudioClip>("Sounds/Garbage", 1, 22050, 11025,
                                                     std::vector<std::uint8_t>(4096, std::uint8_t{0x5A}));
    AudioSource& source = AddSource("Music", garbage);
    for (int i = 0; i < 3; ++i) {
        source.Play();
        RunFrames(1);
    }
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.ContainsText("audio clip Sounds/Garbage stays silent: not an Ogg file"))
        << (log.Entries().empty() ? "" : log.Entries().front().Text);
    EXPECT_LT(mix.Peak(0, mix.Seconds()), 1e-4);
}

TEST_F(OpenAlStreamTest, SteadyPlayAllocatesNothingButOpenAlsQueueEntries) {
    AudioSource& loop = AddSource("Loop", Sine("Sounds/Hum", 600, 0.05));
    loop.SetLoop(true);
    loop.Play();
    AudioSource& coins = AddSource("Coins");
    const auto coin = Sine("Sounds/Coin", 1500, 0.1);
    AudioSource& music = AddSource("Music", tone);
    music.SetLoop(true);
    const auto playFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (scene.Time().FrameCount() % 4 == 0) {
                coins.PlayOneShot(coin);
                coins.PlayOneShot(coin, 0.5f);
            }
            RunFrames(1);
        }
    };
    constexpr int Frames = 120;
    mix.Samples().reserve(mix.Samples().size() + 4 * Frames * FrameOfSound * 2);
    playFrames(30);
    std::uint64_t before = AllocationCount();
    playFrames(Frames);
    // One-shots replay on sources that keep their clip's buffer.
    EXPECT_EQ(AllocationCount() - before, 0u);

    music.Play();
    playFrames(30);
    before = AllocationCount();
    playFrames(Frames);
    // The stream decodes into the device's one buffer; OpenAL Soft itself takes an entry for each
    // buffer queued again, one a chunk.
    const double chunks = Frames * Frame * tone->SampleRate() / OpenAlStream::ChunkFrames;
    EXPECT_LE(AllocationCount() - before, static_cast<std::uint64_t>(std::ceil(chunks)));
    EXPECT_GT(Left(440, mix.Seconds() - Window), Heard);
    EXPECT_GT(Left(1500, mix.Seconds() - 4 * Frame), Heard);
}

TEST_F(OpenAlStreamTest, StreamThatRanDryPlaysOnAtTheNextUpdate) {
    AudioSource& source = AddSource("Music", tone);
    source.SetLoop(true);
    source.Play();
    // A frame that takes three seconds: the ring of buffers runs out.
    RenderFor(3.0);
    EXPECT_TRUE(source.IsPlaying());
    RunFor(0.2);
    EXPECT_GT(Left(440, 0.5), Heard);
    EXPECT_LT(mix.Peak(2.5, 3.0), 1e-4);
    EXPECT_GT(Left(440, 3.05), Heard);
}

} // namespace
} // namespace Platform
