// The game's own clips, as committed under Assets/ (made by Tools/Sounds, `make assets`): they load
// through the real loader with the format, lengths and levels they were made for, the music fades in
// and out (no click where a track starts or stops), and a streamed track sounds as its decoded
// samples do.
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/VorbisDecoder.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/OpenAlAudioDevice.h"
#include "Platform/Core/Scene.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Platform/Audio/StereoMix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {
namespace {

constexpr int Rate = 44100;

double PeakOf(std::span<const std::int16_t> samples) {
    int peak = 0;
    for (std::int16_t sample : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak / 32768.0;
}

double RmsOf(std::span<const std::int16_t> samples) {
    double sum = 0;
    for (std::int16_t sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

double Decibels(double amplitude) {
    return 20 * std::log10(amplitude);
}

int Step(std::span<const std::int16_t> samples, std::size_t i) {
    return std::abs(samples[i] - samples[i - 1]);
}

int LargestStep(std::span<const std::int16_t> samples) {
    int largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, Step(samples, i));
    }
    return largest;
}

class GameSoundTest : public ::testing::Test {
protected:
    std::shared_ptr<AudioClip> Load(const std::string& path) {
        auto clip = loader.Load<AudioClip>(path);
        EXPECT_NE(clip, nullptr) << path << ": " << loader.LastError();
        return clip;
    }

    AssetLoader loader{GROVE_ASSETS, AssetLoader::DecodeMode::Full};
};

struct Effect {
    const char* Path;
    double Seconds;
};

// The lengths the effects were made with; the game's timing (a coin per label pop, the card's
// fanfare) is tuned to them.
constexpr Effect Effects[] = {
    {"Sounds/Merge", 0.35},   {"Sounds/Coin", 0.06},    {"Sounds/Pop", 0.08},
    {"Sounds/Purchase", 0.6}, {"Sounds/Discover", 1.2},
};

TEST_F(GameSoundTest, EffectsAreMonoAtTheGamesRatePeakingAtMinusSixDecibelsAndStartAndEndAtRest) {
    for (const Effect& effect : Effects) {
        SCOPED_TRACE(effect.Path);
        const auto clip = Load(effect.Path);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->Decoded());
        EXPECT_FALSE(clip->Streamed());
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), Rate);
        EXPECT_EQ(clip->Frames(), std::lround(effect.Seconds * Rate));
        const auto samples = clip->Samples();
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(clip->Frames()));
        EXPECT_NEAR(Decibels(PeakOf(samples)), -6.0, 0.5);
        // Faded in and out: no step at either end that a speaker would click on.
        EXPECT_LE(std::abs(samples.front()), 8);
        EXPECT_LE(std::abs(samples.back()), 8);
        EXPECT_LE(Step(samples, 1), LargestStep(samples) / 8);
        EXPECT_LE(Step(samples, samples.size() - 1), LargestStep(samples) / 8);
    }
}

struct Track {
    const char* Path;
    std::int64_t Frames; // whole bars of its tempo
};

constexpr Track Playlist[] = {
    {"Music/Music_A", 3763200}, // 32 bars at 90 beats a minute: 85.3 s
    {"Music/Music_B", 3024000}, // 24 bars at 84: 68.6 s
    {"Music/Music_C", 3175200}, // 24 bars at 80: 72 s
};

class GameMusicTest : public GameSoundTest {
protected:
    // The whole track, decoded as the game's stream decodes it.
    static std::vector<std::int16_t> Decoded(const AudioClip& clip) {
        VorbisDecoder::Result result = VorbisDecoder::Decode(clip.EncodedBytes());
        EXPECT_EQ(result.Error, "");
        EXPECT_EQ(result.Channels, 1);
        return std::move(result.Samples);
    }
};

TEST_F(GameMusicTest, TracksAreStreamedMonoLoopsOfAMinuteOrMoreWellUnderTheEffectsPeak) {
    for (const Track& track : Playlist) {
        SCOPED_TRACE(track.Path);
        const auto clip = Load(track.Path);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->Streamed());
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), Rate);
        EXPECT_EQ(clip->Frames(), track.Frames);
        EXPECT_GE(clip->Length(), 60.0);
        EXPECT_LE(clip->Length(), 90.0);
        // Small enough to ship three of.
        EXPECT_LT(clip->EncodedBytes().size(), 600'000u);

        const std::vector<std::int16_t> samples = Decoded(*clip);
        EXPECT_EQ(static_cast<std::int64_t>(samples.size()), track.Frames);
        // Calm background: about -18 dB of power with room to spare above its loudest moment.
        EXPECT_NEAR(Decibels(RmsOf(samples)), -17.5, 1.5);
        EXPECT_LT(Decibels(PeakOf(samples)), -2.0);
    }
}

// A stretch of a track and how loud it may or must be: the game plays each track once and pauses
// before the next, so each fades in and out.
struct Stretch {
    const char* What;
    bool FromEnd; // `Start` counts back from the track's end to the stretch's end
    double Start; // seconds
    double Seconds;
    double MostDecibels; // absolute, dBFS
    double FewestUnder;  // decibels under the track's own level, at least
    double MostUnder;    // decibels under the track's own level, at most
};

constexpr double Anything = 1000;

constexpr Stretch Edges[] = {
    // Where one track stops and the next begins: at rest, with no step to click on.
    {"first 50 ms", false, 0.0, 0.05, -60, 40, Anything},
    {"last 50 ms", true, 0.0, 0.05, -60, 40, Anything},
    // A fade, not a cut just after the start or just before the end.
    {"50 to 300 ms", false, 0.05, 0.25, 0, 10, Anything},
    {"the half second before the last 50 ms", true, 0.05, 0.5, 0, 10, Anything},
    // The tune itself is not swallowed by the fades.
    {"the fourth second", false, 3.0, 1.0, 0, -Anything, 4},
    {"the eighth second before the end", true, 7.0, 1.0, 0, -Anything, 4},
};

TEST_F(GameMusicTest, TracksFadeInAndOutSoThatNoneStartsOrStopsMidSound) {
    for (const Track& track : Playlist) {
        SCOPED_TRACE(track.Path);
        const auto clip = Load(track.Path);
        ASSERT_NE(clip, nullptr);
        const std::vector<std::int16_t> samples = Decoded(*clip);
        ASSERT_GT(samples.size(), 20u * Rate);
        const std::span<const std::int16_t> all(samples);
        const double level = Decibels(RmsOf(all));
        for (const Stretch& stretch : Edges) {
            SCOPED_TRACE(stretch.What);
            const auto frames = static_cast<std::size_t>(std::lround(stretch.Seconds * Rate));
            const auto start = static_cast<std::size_t>(std::lround(stretch.Start * Rate));
            const std::size_t from = stretch.FromEnd ? samples.size() - start - frames : start;
            const double heard = Decibels(std::max(RmsOf(all.subspan(from, frames)), 1e-9));
            EXPECT_LE(heard, stretch.MostDecibels);
            EXPECT_GE(level - heard, stretch.FewestUnder) << heard << " dBFS against " << level;
            EXPECT_LE(level - heard, stretch.MostUnder) << heard << " dBFS against " << level;
        }
        // Not even one sample's step at the very ends.
        EXPECT_LE(std::abs(samples.front()), 8);
        EXPECT_LE(std::abs(samples.back()), 8);
    }
}

// A track played as the game plays it, streamed through OpenAL's loopback mix, round its seam.
TEST_F(GameMusicTest, StreamedTrackSoundsAsItsDecodedSamplesAcrossItsLoop) {
    constexpr std::size_t FrameOfSound = Rate / 30;
    std::unique_ptr<OpenAlAudioDevice> device = OpenAlAudioDevice::OpenLoopback(Rate);
    ASSERT_NE(device, nullptr) << "OpenAL Soft's loopback device did not open";
    HeadlessPlayer player;
    Scene& scene = player.Scene();
    Services services = scene.Services();
    services.Audio = device.get();
    scene.SetServices(services);
    player.Start();

    const auto clip = Load("Music/Music_B");
    ASSERT_NE(clip, nullptr);
    const std::vector<std::int16_t> samples = Decoded(*clip);
    AudioSource& music = scene.CreateObject("Music").AddComponent<AudioSource>();
    music.SetClip(clip);
    music.SetLoop(true);
    music.Play();
    GroveTests::StereoMix mix{Rate};
    const std::size_t frames = samples.size() / FrameOfSound + 60;
    for (std::size_t i = 0; i < frames; ++i) {
        device->Update(scene.Time().GameTime());
        device->Render(mix.Grow(FrameOfSound));
        player.Step(1);
    }
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();

    // The mix's left side against the track played twice over; a mono source sits in the middle at
    // a gain of its own, fitted here.
    const std::size_t heard = mix.Samples().size() / 2;
    const auto expected = [&](std::size_t i) { return samples[i % samples.size()] / 32768.0; };
    double cross = 0, power = 0;
    for (std::size_t i = 0; i < heard; ++i) {
        cross += mix.Samples()[2 * i] * expected(i);
        power += expected(i) * expected(i);
    }
    const double gain = cross / power;
    EXPECT_GT(gain, 0.5);
    EXPECT_LT(gain, 1.01);
    const auto residual = [&](std::size_t from, std::size_t to) {
        double error = 0, signal = 0;
        for (std::size_t i = from; i < to; ++i) {
            const double difference = mix.Samples()[2 * i] - gain * expected(i);
            error += difference * difference;
            signal += gain * gain * expected(i) * expected(i);
        }
        return std::sqrt(error / signal);
    };
    // To the float mix's precision: the whole play, and the second either side of the seam, where a
    // stream could drop or repeat.
    EXPECT_LT(residual(0, heard), 1e-4);
    EXPECT_LT(residual(samples.size() - Rate, samples.size() + Rate), 1e-4);
}

} // namespace
} // namespace Platform
