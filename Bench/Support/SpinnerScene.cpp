#include "Bench/Support/SpinnerScene.h"

#include "Bench/Support/Spinner.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Waits.h"

#include <string>

namespace {

Platform::Routine EveryFrame(std::int64_t* resumes) {
    for (;;) {
        co_await Platform::WaitForFrame{};
        ++*resumes;
    }
}

// Enough for the first frame's starts and for the scheduler's lists to reach their size.
constexpr int WarmUpFrames = 3;

} // namespace

SpinnerScene::SpinnerScene(int objects) : _player({.LocalTimeTicks = 0}) {
    _spinners.reserve(static_cast<std::size_t>(objects));
    for (int i = 0; i < objects; ++i) {
        _spinners.push_back(
            &_player.Scene().CreateObject("Tree" + std::to_string(i)).AddComponent<Spinner>());
    }
    _player.Start();
    for (Spinner* spinner : _spinners) {
        spinner->StartRoutine(EveryFrame(&_resumes));
    }
    _player.Step(WarmUpFrames);
}

std::int64_t SpinnerScene::Updates() const {
    std::int64_t updates = 0;
    for (const Spinner* spinner : _spinners) {
        updates += spinner->Updates;
    }
    return updates;
}
