#pragma once

#include "Bench/Support/FrameWork.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <cstdint>
#include <vector>

class Spinner;

// The engine frame of the budgets, shared by the core benchmark and the allocation test: `objects`
// objects on the headless backend, each with an updating Spinner and a routine that waits for the
// end of every frame (with only one of the two, the routines are owned by a component that does
// not update). The first frames have run, so every list of the engine has reached its size.
class SpinnerScene {
public:
    explicit SpinnerScene(int objects, FrameWork work = FrameWork::UpdatesAndRoutines);

    // Runs up to `frames` frames; returns how many ran.
    int Step(int frames) { return _player.Step(frames); }

    int Objects() const { return _objects; }
    // Routine resumes and OnUpdate calls so far, over all objects.
    std::int64_t Resumes() const { return _resumes; }
    std::int64_t Updates() const;
    Platform::Scene& Scene() { return _player.Scene(); }

private:
    Platform::HeadlessPlayer _player;
    int _objects;
    std::vector<Spinner*> _spinners;
    std::int64_t _resumes = 0;
};
