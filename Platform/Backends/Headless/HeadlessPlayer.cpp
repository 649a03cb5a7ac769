#include "Platform/Backends/Headless/HeadlessPlayer.h"

#include "Platform/Core/Clock.h"

#include <algorithm>

namespace Platform {

HeadlessPlayer::HeadlessPlayer(const HeadlessOptions& options)
    : _options(options), _backend(options.FrameSeconds),
      _screen(_scene.Time(), options.ScreenWidth, options.ScreenHeight), _device(DeviceSources{}),
      _player(_scene, _backend) {
    _scene.MakeActive();
    _scene.Random().Seed(options.Seed);
    const std::int64_t start = options.LocalTimeTicks.value_or(Clock::RealLocalTicks());
    _scene.SetClock(Clock(start, _scene.Time()));
    // Frames slower than two a second still make a rate of one: a target rate is always positive.
    _scene.Time().SetTargetFrameRate(std::max(1, static_cast<int>(1.0 / options.FrameSeconds + 0.5)));
    _scene.SetScreen(&_screen);
    _scene.SetDevice(&_device);
}

HeadlessPlayer::~HeadlessPlayer() {
    // The screen and device go before the scene's objects do.
    _scene.SetScreen(nullptr);
    _scene.SetDevice(nullptr);
}

} // namespace Platform
