/*
 * Checks the record of plays that the headless device keeps in place of sound. Each test starts
 * plays through the helpers, with consecutive frame numbers from 0, so a play's frame also tells
 * its place in the whole sequence. The tests then compare the kept plays with the dropped count,
 * which together must account for every start.
 */
#include "Bench/Support/AllocationCounter.h"
#include "Platform/Assets/AudioClip.h"
#include "Platform/Audio/HeadlessAudioDevice.h"
#include "Platform/Audio/VoiceStart.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
namespace {

const std::shared_ptr<const AudioClip> Coin = std::make_shared<AudioClip>("Sounds/Coin", 1, 44100, 13230);

// A play asked for at `frame`; its voice.
AudioDevice::Voice PlayAt(HeadlessAudioDevice& device, std::int64_t frame) {
    return device.Start({.Clip = Coin, .Frame = frame});
}

// The range is half-open, so a call ending at 64 and the next starting there neither repeat nor
// skip a frame.
void PlayFrames(HeadlessAudioDevice& device, std::int64_t from, std::int64_t to) {
    for (std::int64_t frame = from; frame < to; ++frame) {
        PlayAt(device, frame);
    }
}

struct BoundCase {
    std::size_t Limit;
    std::int64_t Plays;
    std::size_t Kept;
};

TEST(HeadlessAudioDevice, KeepsTheLatestPlaysInOrderAndCountsTheOnesItDropped) {
    const std::vector<BoundCase> cases = {
        {8, 7, 7},   // below the limit nothing goes
        {8, 8, 8},   // at it neither
        {8, 9, 5},   // the next play drops the older half
        {8, 100, 8}, // and so on, four at a time
        {0, 5, 2},   // a limit below two is two
        {4096, 10000, 3856},
    };
    for (const BoundCase& bound : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << bound.Limit << ", " << bound.Plays << " plays");
        HeadlessAudioDevice device(bound.Limit);
        PlayFrames(device, 0, bound.Plays);
        const std::vector<PlayRecord>& plays = device.Plays();
        ASSERT_EQ(plays.size(), bound.Kept);
        EXPECT_EQ(device.DroppedPlays(), static_cast<std::uint64_t>(bound.Plays) - bound.Kept);
        for (std::size_t i = 0; i < plays.size(); ++i) {
            // Frames began at 0, so the number dropped is also the frame of the oldest play kept.
            EXPECT_EQ(plays[i].Frame, static_cast<std::int64_t>(device.DroppedPlays() + i));
            EXPECT_EQ(plays[i].Clip, "Sounds/Coin");
        }
    }
}

TEST(HeadlessAudioDevice, VoicesReachTheirOwnPlaysAcrossDropsAndDroppedOnesReachNone) {
    HeadlessAudioDevice device(4);
    std::vector<AudioDevice::Voice> voices;
    for (std::int64_t frame = 0; frame < 10; ++frame) {
        voices.push_back(PlayAt(device, frame));
    }
    // Voices go on counting from 1, whatever was dropped.
    EXPECT_EQ(voices.back(), 10u);
    // With a limit of 4, plays 5, 7 and 9 each drop two, leaving frames 6 to 9. Voice 8, held in
    // voices[7], is therefore now plays[1].
    ASSERT_EQ(device.DroppedPlays(), 6u);

    for (std::size_t dropped = 0; dropped < 6; ++dropped) {
        device.Stop(voices[dropped]);
        device.SetVolume(voices[dropped], 0.25f);
    }
    device.Stop(voices[7]);
    device.SetVolume(voices[8], 0.5f);
    // 0 and 11 lie just outside the voices given out, 1 to 10, and must change no play.
    device.Stop(0);
    device.Stop(11);

    const std::vector<PlayRecord>& plays = device.Plays();
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[1].Frame, 7);
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].Stopped, i == 1) << "play of frame " << plays[i].Frame;
        EXPECT_FLOAT_EQ(plays[i].VolumeNow, i == 2 ? 0.5f : 1.0f) << "play of frame " << plays[i].Frame;
    }
}

TEST(HeadlessAudioDevice, AFullRecordAllocatesNothingMore) {
    HeadlessAudioDevice device(64);
    PlayFrames(device, 0, 64);
    // Counted only once the record is full, so the allocations that filled it stay out of the
    // difference.
    const std::uint64_t before = AllocationCount();
    PlayFrames(device, 64, 100000);
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_LE(device.Plays().capacity(), 64u);
    EXPECT_EQ(device.DroppedPlays() + device.Plays().size(), 100000u);
}

} // namespace
} // namespace Platform
