#include "Platform/Audio/HeadlessAudioDevice.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Scripting/StateDump.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Support/HeapInUse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

constexpr int FramesAMinute = 30 * 60;

// The game left alone for a long while on a full board: every tree pops its coin sound each second
// and the record is saved every minute, so whatever a frame keeps for good shows in the heap.
class LongRunHeapSceneTest : public GameSceneTest {
protected:
    // Small, so that the record fills and drops many times within the run.
    static constexpr std::size_t SoundRecordLimit = 256;

    static std::vector<int> FullBoard() {
        std::vector<int> board;
        for (int slot = 0; slot < 25; ++slot) {
            board.push_back(slot < 24 ? slot : 23);
        }
        return board;
    }

    // The heap at the end of each minute of play after the first few, in which every pool, list and
    // label reaches its size and the sound record fills.
    std::vector<std::size_t> HeapEachMinute(GameScene& game, int warmUpMinutes, int minutes) {
        game.Step(warmUpMinutes * FramesAMinute);
        std::vector<std::size_t> heap;
        for (int minute = 0; minute < minutes; ++minute) {
            game.Step(FramesAMinute);
            // The fixture's capture keeps every line, which a test's own record is not.
            _log.Clear();
            heap.push_back(GroveTests::HeapInUse());
        }
        return heap;
    }
};

TEST_F(LongRunHeapSceneTest, AFullBoardLeftForHalfAnHourKeepsAFlatHeapAndABoundedSoundRecord) {
    SetEarlierRun(Record(FullBoard(), 1000, 0));
    GameScene game(*_store, GameScene::StartTicks(), SoundRecordLimit);
    // The headless backend "draws" by clearing its picture: a small one keeps the run quick.
    game.Player().Screen().SetResolution(108, 192, false);
    game.Start();

    const std::vector<std::size_t> heap = HeapEachMinute(game, 3, 25);
    const auto [least, most] = std::minmax_element(heap.begin(), heap.end());
    // Some four plays a second of about a hundred bytes each: a record that kept them all would
    // outgrow its first reserve of 4096 plays within the run.
    EXPECT_LT(*most - *least, 32u * 1024) << "from " << heap.front() << " to " << heap.back() << " bytes";

    const Platform::HeadlessAudioDevice& sounds = game.Player().Host().HeadlessAudio();
    EXPECT_LE(sounds.Plays().size(), SoundRecordLimit);
    // About four plays a second.
    EXPECT_GT(sounds.DroppedPlays(), 28u * 60 * 3);
    // A dump tells how many plays came before the ones it lists.
    const nlohmann::ordered_json dump = Platform::StateDump(game.Player().Host(), _log).Take(0);
    EXPECT_EQ(dump["soundsDropped"].get<std::uint64_t>(), sounds.DroppedPlays());
    EXPECT_EQ(dump["sounds"].size(), sounds.Plays().size());
    EXPECT_EQ(dump["sounds"].front()["frame"].get<std::int64_t>(), sounds.Plays().front().Frame);
}

} // namespace
