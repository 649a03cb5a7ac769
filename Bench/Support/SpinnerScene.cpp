/*
 * Creates the objects, starts the player, attaches the routines and then runs the warm-up frames,
 * so a constructed scene is ready to measure. Routine resumes go through a pointer into one shared
 * counter, while each Spinner counts its own updates and Updates() adds them up on demand.
 */
#include "Bench/Support/SpinnerScene.h"

#include "Bench/Support/RoutineHolder.h"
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

SpinnerScene::SpinnerScene(int objects, FrameWork work) : _player({.LocalTimeTicks = 0}), _objects(objects) {
    std::vector<Platform::Component*> owners;
    owners.reserve(static_cast<std::size_t>(objects));
    for (int i = 0; i < objects; ++i) {
        Platform::GameObject& object = _player.Scene().CreateObject("Tree" + std::to_string(i));
        if (HasUpdates(work)) {
            _spinners.push_back(&object.AddComponent<Spinner>());
            owners.push_back(_spinners.back());
        } else {
            owners.push_back(&object.AddComponent<RoutineHolder>());
        }
    }
    _player.Start();
    if (HasRoutines(work)) {
        // Every routine keeps the address of _resumes, so the scene object must stay where it was
        // built.
        for (Platform::Component* owner : owners) {
            owner->StartRoutine(EveryFrame(&_resumes));
        }
    }
    // These frames already count in Resumes() and Updates(), so a measurement needs the difference
    // between two readings.
    _player.Step(WarmUpFrames);
}

std::int64_t SpinnerScene::Updates() const {
    std::int64_t updates = 0;
    for (const Spinner* spinner : _spinners) {
        updates += spinner->Updates;
    }
    return updates;
}
