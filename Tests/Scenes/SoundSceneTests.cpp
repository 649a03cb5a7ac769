/*
 * Drives the complete game frame by frame and checks what reaches its audio device: coin sounds,
 * the merge chime and the music playlist. The tests start a game, step it or call its managers,
 * then filter the device's accumulated play records by source name and compare clips, times and
 * flags. Changes to the playlist or the loop flag are made before the game starts. The last test
 * puts a gate between the game and a second device, so it reads that device instead of the host's.
 */
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/AudioUnlockGate.h"
#include "Platform/Audio/HeadlessAudioDevice.h"
#include "Platform/Audio/PlayRecord.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Services.h"
#include "Source/Single/AudioManager.h"
#include "Source/Single/MusicManager.h"
#include "Tests/Scenes/GameAssets.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using SoundSceneTest = GameSceneTest;

constexpr double Frame = 1.0 / 30.0;
// 66666 samples at 44100 per second come to about 1.512 s. The music tests add this to a play's
// request time to get the moment its sound begins.
constexpr double StartDelaySeconds = 66666.0 / 44100.0;

// Returns copies in the device's order, so earlier results stay as they were while the game steps
// on. All the coin sources share the name "AudGo": this filter can't tell slots apart, which is
// what CoinSource is for.
std::vector<Platform::PlayRecord> PlaysFrom(const Platform::HeadlessAudioDevice& device,
                                            const std::string& source) {
    std::vector<Platform::PlayRecord> plays;
    for (const Platform::PlayRecord& play : device.Plays()) {
        if (play.Source == source) {
            plays.push_back(play);
        }
    }
    return plays;
}

std::vector<Platform::PlayRecord> PlaysFrom(GameScene& game, const std::string& source) {
    return PlaysFrom(game.Player().Host().HeadlessAudio(), source);
}

// Relies on the manager's children being in slot order. The slot is cast and used as an index
// unchecked, so pass only 0 to 24; a -1 would turn into a huge index.
Platform::AudioSource& CoinSource(int slot) {
    Platform::GameObject& audGo =
        *AudioManager::Instance().GameObject().Children()[static_cast<std::size_t>(slot)];
    return *audGo.GetComponent<Platform::AudioSource>();
}

TEST_F(SoundSceneTest, TheManagerHasOneCoinSourceAtHalfVolumeForEverySlot) {
    GameScene game(*_store);
    game.Start();
    const auto& children = AudioManager::Instance().GameObject().Children();
    ASSERT_EQ(children.size(), 25u);
    for (const auto& child : children) {
        EXPECT_EQ(child->Name(), "AudGo");
        const auto* source = child->GetComponent<Platform::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->Volume(), 0.5f);
    }
}

TEST_F(SoundSceneTest, TwoCoinsOfOneSlotOverlapOnItsSourceAndOtherSlotsStaySilent) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    AudioManager::Instance().PlayGoldSound(7);
    game.Step(1);
    AudioManager::Instance().PlayGoldSound(7);
    const std::vector<Platform::PlayRecord> coins = PlaysFrom(game, "AudGo");
    ASSERT_EQ(coins.size(), 2u);
    for (const Platform::PlayRecord& coin : coins) {
        EXPECT_EQ(coin.Clip, "Sounds/Coin");
        EXPECT_TRUE(coin.OneShot);
        EXPECT_EQ(coin.Volume, 0.5f);
        EXPECT_FALSE(coin.Stopped) << "the second coin does not cut the first";
    }
    // The records keep the frame of each request, so the single step between the two calls shows
    // as a difference of exactly one.
    EXPECT_EQ(coins[1].Frame, coins[0].Frame + 1);
    EXPECT_TRUE(CoinSource(7).IsPlaying());
    // The two ends of the board and the two neighbours of slot 7, where an index off by one would
    // show.
    for (int slot : {0, 6, 8, 24}) {
        EXPECT_FALSE(CoinSource(slot).IsPlaying()) << "slot " << slot;
    }
}

TEST_F(SoundSceneTest, CoinsOfDifferentSlotsSoundOnTheirOwnSources) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    AudioManager::Instance().PlayGoldSound(0);
    AudioManager::Instance().PlayGoldSound(24);
    EXPECT_TRUE(CoinSource(0).IsPlaying());
    EXPECT_TRUE(CoinSource(24).IsPlaying());
    EXPECT_FALSE(CoinSource(12).IsPlaying());
}

TEST_F(SoundSceneTest, ASlotOffTheBoardSoundsNothing) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    // Valid slots run from 0 to 24, so 25 and -1 are the nearest misses on either side.
    AudioManager::Instance().PlayGoldSound(25);
    AudioManager::Instance().PlayGoldSound(-1);
    EXPECT_TRUE(PlaysFrom(game, "AudGo").empty());
    EXPECT_TRUE(_log.ContainsText("There is no coin source for slot 25"));
}

TEST_F(SoundSceneTest, TheMergeChimeIsAOneShotOnTheManagersOwnSource) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    AudioManager::Instance().PlayMergeSound();
    AudioManager::Instance().PlayMergeSound();
    const std::vector<Platform::PlayRecord> chimes = PlaysFrom(game, "AudioManager");
    ASSERT_EQ(chimes.size(), 2u);
    EXPECT_EQ(chimes[0].Clip, "Sounds/Merge");
    EXPECT_TRUE(chimes[0].OneShot);
    EXPECT_FALSE(chimes[0].Stopped);
}

// The music source's plays, after `seconds` of play.
std::vector<Platform::PlayRecord> MusicAfter(GameScene& game, double seconds) {
    // The seconds count on from the game's present time, rounded up to whole frames, while the
    // returned list still holds every music play since the start. Two calls in a row therefore add
    // up their time.
    game.Step(static_cast<int>(std::ceil(seconds / Frame)));
    return PlaysFrom(game, "MusicManager");
}

TEST_F(SoundSceneTest, MusicStartsTenSecondsInAndPlaysItsTracksInOrderWrappingAround) {
    GameScene game(*_store);
    game.Start();
    MusicManager& music = *game.Scene().FindObjectOfType<MusicManager>();
    ASSERT_EQ(music.Clips.size(), 3u);
    EXPECT_TRUE(MusicAfter(game, 9.9).empty());

    // Time enough for four requests: the ten seconds before the first, then for each clip its
    // start delay, length and two frames of slack. The 2.5 s shares cover clips so short that the
    // minimum wait decides instead.
    double enough = 10.0 + 4 * 2.5;
    for (const auto& clip : music.Clips) {
        enough += StartDelaySeconds + clip->Length() + 2 * Frame;
    }
    const std::vector<Platform::PlayRecord> plays = MusicAfter(game, enough);
    // At least four, because the generous time above may let a fifth track begin.
    ASSERT_GE(plays.size(), 4u);
    const std::vector<std::string> order{"Music/Music_A", "Music/Music_B", "Music/Music_C", "Music/Music_A"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(plays[i].Clip, order[i]);
        EXPECT_EQ(plays[i].DelaySamples, 66666u);
        EXPECT_FALSE(plays[i].OneShot);
        EXPECT_FALSE(plays[i].Loop);
    }
    // Ten seconds, then the end of that frame.
    EXPECT_NEAR(plays[0].GameTime, 10.0, 1.5 * Frame);
    EXPECT_NEAR(plays[0].StartTime, 10.0 + StartDelaySeconds, 1.5 * Frame);
    // Each track is asked for once the one before has ended, and never before 2.5 s have passed.
    for (std::size_t i = 1; i < 4; ++i) {
        const double length = music.Clips[(i - 1) % 3]->Length();
        // GameTime is when the track was requested, so the start delay counts towards its end. A
        // 0.4 s clip would end after about 1.91 s, and the 2.5 s minimum wins; a 60 s clip gives
        // about 61.51 s.
        const double earliest = plays[i - 1].GameTime + std::max(2.5, StartDelaySeconds + length);
        EXPECT_GE(plays[i].GameTime, earliest - 1e-6) << "track " << i;
        // Two frames of leeway, since game time moves on in whole frames.
        EXPECT_LE(plays[i].GameTime, earliest + 2 * Frame) << "track " << i;
    }
}

TEST_F(SoundSceneTest, AClipShorterThanTheWaitIsFollowedOnlyAfterTwoAndAHalfSeconds) {
    // One short track: the playlist of one repeats it, each time after the 2.5 s wait.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("grove-short-music-" + std::to_string(::getpid()));
    // The process id in the folder's name keeps test processes running at the same time from
    // sharing it.
    std::filesystem::create_directories(folder);
    GameAssets::WriteTone(folder / "Short.wav", 0.4, 330.0);
    Platform::AssetLoader loader(folder, Platform::AssetLoader::DecodeMode::HeaderOnly);
    const std::shared_ptr<Platform::AudioClip> shortClip = loader.Load<Platform::AudioClip>("Short");
    ASSERT_TRUE(shortClip);

    GameScene game(*_store);
    game.Scene().FindObjectOfType<MusicManager>(true)->Clips = {shortClip};
    game.Start();
    // Requests fall near 10, 12.5, 15 and 17.5 s. Stopping at 18 s leaves half a second for frame
    // rounding and is well short of a fifth at 20 s.
    const std::vector<Platform::PlayRecord> plays = MusicAfter(game, 10.0 + 3 * 2.5 + 0.5);
    // Removed ahead of the count check, because a failing ASSERT returns from the test at once.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(plays.size(), 4u);
    for (std::size_t i = 1; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].Clip, "Short");
        const double gap = plays[i].GameTime - plays[i - 1].GameTime;
        EXPECT_GE(gap, 2.5 - 1e-6);
        EXPECT_LE(gap, 2.5 + 2 * Frame);
    }
}

TEST_F(SoundSceneTest, AnEmptyPlaylistPlaysNothing) {
    GameScene game(*_store);
    game.Scene().FindObjectOfType<MusicManager>(true)->Clips.clear();
    game.Start();
    EXPECT_TRUE(MusicAfter(game, 20.0).empty());
}

TEST_F(SoundSceneTest, AMusicSourceSetToLoopKeepsThePlaylistOnItsFirstTrack) {
    GameScene game(*_store);
    MusicManager& music = *game.Scene().FindObjectOfType<MusicManager>(true);
    music.GameObject().GetComponent<Platform::AudioSource>()->SetLoop(true);
    game.Start();
    // Ten seconds past the first track's end is far more than the 2.5 s wait, so a playlist that
    // moved on would have made a second record.
    const double pastItsEnd = 10.0 + StartDelaySeconds + music.Clips[0]->Length() + 10.0;
    const std::vector<Platform::PlayRecord> plays = MusicAfter(game, pastItsEnd);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].Clip, "Music/Music_A");
    EXPECT_TRUE(plays[0].Loop);
}

TEST_F(SoundSceneTest, MusicStopsWithItsObjectAndIsNotRestarted) {
    GameScene game(*_store);
    game.Start();
    ASSERT_EQ(MusicAfter(game, 10.2).size(), 1u);
    MusicManager& music = *game.Scene().FindObjectOfType<MusicManager>(true);
    music.GameObject().SetActive(false);
    music.GameObject().SetActive(true);
    // The count includes the play from before the object was switched off, so one means that
    // nothing was added in the 120 s since.
    EXPECT_EQ(MusicAfter(game, 120.0).size(), 1u);
}

// The browser's page before its first touch: the game plays on while its sound is locked.
TEST_F(SoundSceneTest, MusicHeldUntilTheUnlockStartsThenAndThePlaylistGoesOnFromThere) {
    // Before the game, whose sources still stop their voices as it closes.
    Platform::HeadlessAudioDevice heard;
    bool outputRuns = false;
    // The lambda captures the flag by reference, so setting outputRuns later in the test is what
    // unlocks the sound.
    Platform::AudioUnlockGate gate(heard, [&outputRuns] { return outputRuns; });
    GameScene game(*_store);
    Platform::Services services = game.Scene().Services();
    services.Audio = &gate;
    // Services is changed as a copy and has to be set back on the scene. This comes before Start,
    // so the game runs with the gate from its first frame.
    game.Scene().SetServices(services);
    game.Start();
    MusicManager& music = *game.Scene().FindObjectOfType<MusicManager>();
    ASSERT_EQ(music.Clips.size(), 3u);

    game.Step(static_cast<int>(std::ceil(29.0 / Frame)));
    AudioManager::Instance().PlayGoldSound(7);
    // Together with the 29 s before the coin this makes 30 s, long past the first track's request
    // at ten seconds.
    game.Step(static_cast<int>(std::ceil(1.0 / Frame)));
    EXPECT_TRUE(heard.Plays().empty()) << "nothing sounds before the unlock";
    EXPECT_FALSE(CoinSource(7).IsPlaying()) << "a coin of the locked time is let go";
    EXPECT_TRUE(music.GameObject().GetComponent<Platform::AudioSource>()->IsPlaying())
        << "the first track waits";

    outputRuns = true;
    game.Step(1);
    const double unlocked = game.Scene().Time().GameTime();
    std::vector<Platform::PlayRecord> plays = PlaysFrom(heard, "MusicManager");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].Clip, "Music/Music_A");
    // The start delay isn't added here: it ran out during the locked time, so the track begins at
    // the unlock itself.
    EXPECT_DOUBLE_EQ(plays[0].StartTime, unlocked) << "from its beginning at the unlock";

    const double length = music.Clips[0]->Length();
    game.Step(static_cast<int>(std::ceil((length - 1.0) / Frame)));
    EXPECT_EQ(PlaysFrom(heard, "MusicManager").size(), 1u) << "the first track is not cut short";
    // Brings the time to just past the track's full length, counted from the unlock and not from
    // the request made while locked; the two extra frames let the playlist notice the end.
    game.Step(static_cast<int>(std::ceil(1.0 / Frame)) + 2);
    plays = PlaysFrom(heard, "MusicManager");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].Clip, "Music/Music_B");
    EXPECT_GE(plays[1].GameTime, unlocked + length - 1e-6);
    EXPECT_LE(plays[1].GameTime, unlocked + length + 2 * Frame);
}

} // namespace
