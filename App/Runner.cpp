#include "App/Runner.h"

#include "Platform/Backends/Headless/HeadlessPlayer.h"
#include "Platform/Core/Log.h"

#include <random>

int Run(const Options& options) {
    if (!options.Headless) {
        Platform::Log::Warning("The window is not built yet; running headless");
    }
    Platform::HeadlessOptions headless;
    headless.Seed = options.Seed.value_or(std::random_device{}());
    headless.LocalTimeTicks = options.LocalTimeTicks;
    Platform::HeadlessPlayer player(headless);
    player.Start();
    if (options.Frames > 0) {
        for (long frame = 0; frame < options.Frames && !player.HasQuit(); ++frame) {
            player.Step(1);
        }
    } else {
        while (!player.HasQuit()) {
            player.Step(1);
        }
    }
    return 0;
}
