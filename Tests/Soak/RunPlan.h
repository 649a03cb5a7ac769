#pragma once

#include <cstdint>

namespace GroveSoak {

// One start of the game on the soak's data folder: its frames, its seed and its local date-time
// at the start; a run to be killed tells the supervisor when it has played its frames, then plays on
// until the kill lands.
struct RunPlan {
    int Index = 0;
    std::uint64_t Seed = 0;
    std::int64_t StartTicks = 0;
    std::uint64_t Frames = 0;
    bool Killed = false;
};

} // namespace GroveSoak
