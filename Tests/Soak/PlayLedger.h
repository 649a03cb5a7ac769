#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace GroveSoak {

// What a run tells its supervisor, frame by frame, through memory the two processes share: the
// local date-time and the game time at the end of each of its latest frames. A run killed with
// SIGKILL leaves it as it was at its last whole frame, so the supervisor can tell how much play
// a saved record's date is behind.
class PlayLedger {
public:
    // Frames kept: more than two minutes of play.
    static constexpr std::size_t Kept = 8192;

    // A ledger in memory shared with the children forked after this call; throws when the system
    // gives none. Unmapped by the destructor.
    static PlayLedger* MapShared();
    static void Unmap(PlayLedger* ledger);

    // A new run's frames start.
    void Restart();
    void Note(std::int64_t localTicks, double gameTime);

    // Frames noted since the restart.
    std::uint64_t Frames() const { return _frames.load(std::memory_order_acquire); }
    std::int64_t LastTicks() const;
    double LastGameTime() const;
    // The seconds of play since the last frame whose date is not after `savedTicks` (all of the
    // run's when it is older than the run); nothing when the ledger no longer holds so old a frame.
    std::optional<double> PlayAfter(std::int64_t savedTicks) const;

private:
    struct Entry {
        std::int64_t Ticks;
        double GameTime;
    };
    const Entry& At(std::uint64_t frame) const { return _entries[frame % Kept]; }

    std::atomic<std::uint64_t> _frames{0};
    std::array<Entry, Kept> _entries{};
};

} // namespace GroveSoak
