#include "Bench/Support/WindowStart.h"

#include "App/MainScene.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Host/Host.h"
#include "Platform/Storage/PreferenceStore.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

double StartWindowToFirstFrame() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto assets =
        std::make_unique<Platform::AssetLoader>(GROVE_ASSETS, Platform::AssetLoader::DecodeMode::Full);
    MainScene::RegisterTypes(assets->Registry());
    Platform::Host host(std::make_unique<Platform::SdlBackend>(), {},
                        Platform::PreferenceStore::OpenInMemory(), std::move(assets));
    MainScene::Build(host.Scene());
    host.Start();
    benchmark::DoNotOptimize(host.Step(1));
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
