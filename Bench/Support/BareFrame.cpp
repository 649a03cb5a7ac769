/*
 * Builds the objects and their work once, then repeats the same frame over them. A frame runs the
 * component updates, resumes the waiting routines and advances the clock, in that order. The
 * routines write their count through a pointer to the frame's own counter.
 */
#include "Bench/Support/BareFrame.h"

namespace {

BareScheduler::Routine EveryFrame(std::int64_t* resumes) {
    for (;;) {
        co_await BareScheduler::NextFrame{};
        ++*resumes;
    }
}

} // namespace

void BareFrame::Spinner::Update() {
    ++Updates;
    _elapsed += _clock.DeltaTime;
    _object.LocalRotation = glm::angleAxis(_elapsed, glm::vec3(0.0f, 1.0f, 0.0f));
}

BareFrame::BareFrame(int objects, FrameWork work) {
    const auto count = static_cast<std::size_t>(objects);
    _objects.reserve(count);
    _spinners.reserve(count);
    _behaviours.reserve(count);
    for (int i = 0; i < objects; ++i) {
        _objects.push_back(std::make_unique<Object>());
        if (HasUpdates(work)) {
            _spinners.push_back(std::make_unique<Spinner>(*_objects.back(), _clock));
            // Borrowed from _spinners, whose unique_ptr keeps the address valid when the vectors
            // move.
            _behaviours.push_back(_spinners.back().get());
        }
    }
    if (HasRoutines(work)) {
        for (int i = 0; i < objects; ++i) {
            // Start runs only to the first wait, so nothing is counted yet: 3 objects stepped 2
            // frames give 6 resumes.
            _scheduler.Start(EveryFrame(&_resumes));
        }
    }
}

void BareFrame::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        for (Behaviour* behaviour : _behaviours) {
            behaviour->Update();
        }
        _scheduler.ResumeAll();
        _clock.GameTime += _clock.DeltaTime;
        ++_clock.FrameCount;
    }
}

std::int64_t BareFrame::Updates() const {
    std::int64_t updates = 0;
    for (const auto& spinner : _spinners) {
        updates += spinner->Updates;
    }
    return updates;
}
