// The CPU that the game's window burns a frame while the player only looks: the main scene with a
// full board at 540 x 960 on this machine's GL (llvmpipe), frames paced as the executable paces
// them, the process's CPU time (every thread's: the game's, SDL's and llvmpipe's rasterisers)
// read around each frame. Budget: 15 ms of CPU for the median frame on the lighter frame that the
// window takes on a software GL; the full look (4 samples) is measured beside it, without a budget.
#include "App/MainScene.h"
#include "Bench/Support/Budget.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Core/Log.h"
#include "Platform/Host/Host.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Ui/GlRenderer.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"
#include "Tests/Scenes/GameScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr double BudgetMilliseconds = 15.0;
constexpr int WarmUpFrames = 90;
constexpr int Rounds = 120;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The README's board: 22 trees from the sprout to the World Tree, the lesson done.
std::unique_ptr<Platform::PreferenceStore> FullBoard() {
    PlayerData pd;
    pd.TreeData = {0, 1, 2, -1, 3, 4, 5, 6, 7, -1, 8, 9, 10, 11, 12, 13, 14, 15, -1, 16, 17, 18, 19, 20, 25};
    pd.TotalGold = 5000;
    pd.Time = std::to_string(GameScene::StartTicks());
    auto store = Platform::PreferenceStore::OpenInMemory();
    store->SetString(C::KeyPD, pd.ToJson());
    store->SetString(C::TutorialShown, "true");
    return store;
}

void IdleWindow(benchmark::State& state, bool fullLook) {
    Platform::Log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto assets =
        std::make_unique<Platform::AssetLoader>(GROVE_ASSETS, Platform::AssetLoader::DecodeMode::Full);
    MainScene::RegisterTypes(assets->Registry());
    Platform::SdlBackendOptions window;
    if (fullLook) {
        window.SoftwareSamples = window.Samples;
    }
    Platform::HostOptions options;
    options.LocalTimeTicks = GameScene::StartTicks();
    Platform::Host host(std::make_unique<Platform::SdlBackend>(window), options, FullBoard(),
                        std::move(assets));
    MainScene::Build(host.Scene());
    host.Start();
    host.Step(WarmUpFrames);
    std::vector<double> frames;
    frames.reserve(Rounds);
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        host.Step(1);
        const double seconds = ProcessCpuSeconds() - before;
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    const double cpuMs = Median(frames) * 1e3;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["samples"] = static_cast<Platform::SdlBackend&>(host.Backend()).Renderer().Samples();
    if (!fullLook) {
        CheckTime(state, cpuMs, BudgetMilliseconds, "the idle window's CPU time a frame", "ms");
    }
}

void LighterFrame(benchmark::State& state) {
    IdleWindow(state, false);
}
void FullLook(benchmark::State& state) {
    IdleWindow(state, true);
}

BENCHMARK(LighterFrame)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FullLook)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
