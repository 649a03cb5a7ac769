#include "Tests/Soak/PlayLedger.h"

#include <new>
#include <stdexcept>
#include <sys/mman.h>

namespace GroveSoak {

PlayLedger* PlayLedger::MapShared() {
    void* memory =
        mmap(nullptr, sizeof(PlayLedger), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::runtime_error("no shared memory for the play ledger");
    }
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the count is shared between processes");
    return new (memory) PlayLedger();
}

void PlayLedger::Unmap(PlayLedger* ledger) {
    ledger->~PlayLedger();
    munmap(ledger, sizeof(PlayLedger));
}

void PlayLedger::Restart() {
    _frames.store(0, std::memory_order_release);
}

// The entry first, then the count: a kill between the two leaves the last whole frame counted.
void PlayLedger::Note(std::int64_t localTicks, double gameTime) {
    const std::uint64_t frame = _frames.load(std::memory_order_relaxed);
    _entries[frame % Kept] = {localTicks, gameTime};
    _frames.store(frame + 1, std::memory_order_release);
}

std::int64_t PlayLedger::LastTicks() const {
    const std::uint64_t frames = Frames();
    return frames == 0 ? 0 : At(frames - 1).Ticks;
}

double PlayLedger::LastGameTime() const {
    const std::uint64_t frames = Frames();
    return frames == 0 ? 0.0 : At(frames - 1).GameTime;
}

std::optional<double> PlayLedger::PlayAfter(std::int64_t savedTicks) const {
    const std::uint64_t frames = Frames();
    const std::uint64_t oldest = frames > Kept ? frames - Kept : 0;
    for (std::uint64_t frame = frames; frame > oldest; --frame) {
        const Entry& entry = At(frame - 1);
        if (entry.Ticks <= savedTicks) {
            return LastGameTime() - entry.GameTime;
        }
    }
    // A record older than the run's first frame: the whole run's play, when the ledger holds it all.
    return oldest == 0 ? std::optional<double>(LastGameTime()) : std::nullopt;
}

} // namespace GroveSoak
