#include "App/MainScene.h"
#include "Bench/Support/BenchFolder.h"
#include "Bench/Support/Budget.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/Log.h"
#include "Platform/Host/Host.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int64_t StartTicks = 639'159'120'000'000'000;

std::string FullBoardRecord() {
    PlayerData pd;
    for (int slot = 0; slot < 25; ++slot) {
        pd.TreeData.push_back(slot);
    }
    pd.TotalGold = 123456.75;
    pd.Time = std::to_string(StartTicks - 3600 * 10'000'000LL);
    return pd.ToJson();
}

void SaveLaterRun(const std::filesystem::path& dataDir) {
    auto store = Platform::PreferenceStore::Open(dataDir);
    store->SetString(C::KeyPD, FullBoardRecord());
    store->SetString(C::TutorialShown, "true");
    store->SetInt(C::KeyNumTimesPlayed, 3);
    if (!store->Flush()) {
        throw std::runtime_error("The later run's save could not be written to " + dataDir.string());
    }
}

// From nothing to the end of the first frame, as the executable does it: open the store on disk,
// make the asset loader, assemble the main scene, start it (the saved game loads) and run a frame.
void StartupToFirstFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    const BenchFolder dataDir;
    SaveLaterRun(dataDir.Path());
    for (auto _ : state) {
        auto assets = std::make_unique<Platform::AssetLoader>(GROVE_ASSETS,
                                                              Platform::AssetLoader::DecodeMode::HeaderOnly);
        MainScene::RegisterTypes(assets->Registry());
        Platform::Host host(std::make_unique<Platform::HeadlessBackend>(), {.LocalTimeTicks = StartTicks},
                            Platform::PreferenceStore::Open(dataDir.Path()), std::move(assets));
        MainScene::Build(host.Scene());
        host.Start();
        benchmark::DoNotOptimize(host.Step(1));
    }
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

constexpr double PauseBudgetSeconds = 0.005;
// A fixed count, so that the budget is judged on one run of them, never on a short trial run.
constexpr int Pauses = 501;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// One pause: the record of a full board is written and the store flushed to disk.
void PauseSavesAndFlushes(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    const BenchFolder dataDir;
    SaveLaterRun(dataDir.Path());
    auto store = Platform::PreferenceStore::Open(dataDir.Path());
    Platform::HeadlessPlayer player({.LocalTimeTicks = StartTicks, .Preferences = store.get()});
    MainScene::Build(player.Scene());
    player.Start();
    player.Step(30);
    std::vector<double> pauses;
    pauses.reserve(Pauses);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        player.SendPause();
        player.Step(1);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        pauses.push_back(seconds);
        state.SetIterationTime(seconds);
        player.SendResume();
        if (player.Step(1) != 1) {
            state.SkipWithError("no frame ran after the resume");
            return;
        }
    }
    // The median: one slow disk write on a shared machine is no missed budget.
    const double median = Median(pauses);
    state.counters["median_us"] = median * 1e6;
    CheckTime(state, median * 1e3, PauseBudgetSeconds * 1e3, "a pause", "ms");
}
BENCHMARK(PauseSavesAndFlushes)->UseManualTime()->Iterations(Pauses)->Unit(benchmark::kMicrosecond);

} // namespace
