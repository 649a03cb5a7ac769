#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace GroveSoak {

// The soak as the command line sets it up.
struct SoakOptions {
    double Days = 7;
    std::uint64_t Seed = 0;
    // Runs killed with SIGKILL and started again on the same data folder before the last one quits.
    int Kills = 20;
    double WarmUpMinutes = 10;
    std::size_t HeapSlackBytes = 512 * 1024;
    // Small, so that the headless sound record fills early in every run and stays full.
    std::size_t SoundRecordLimit = 256;
    std::filesystem::path DataDir;
    bool KeepDataDir = false;
};

} // namespace GroveSoak
