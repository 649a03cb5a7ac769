#include "Platform/Core/RoutineScheduler.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

#include <algorithm>

namespace Platform {

namespace {
// Game time is a sum of frame durations; a wait that is due "now" must not slip a frame on rounding.
constexpr double WakeTolerance = 1e-6;
} // namespace

void Routine::FrameAwaiter::await_suspend(Handle self) const {
    self.promise().Scheduler->ScheduleEndOfFrame(self);
}

void Routine::SecondsAwaiter::await_suspend(Handle self) const {
    self.promise().Scheduler->ScheduleAfter(self, Seconds);
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) {
    promise_type& child = Child.promise();
    child.Scheduler = parent.promise().Scheduler;
    child.Root = parent.promise().Root;
    child.Owner = parent.promise().Owner;
    child.Continuation = parent;
    return Child;
}

void Routine::NestedAwaiter::await_resume() const {
    if (Child && Child.promise().Error) {
        std::rethrow_exception(Child.promise().Error);
    }
}

Routine::promise_type::~promise_type() {
    if (Scheduled && Scheduler != nullptr) {
        Scheduler->Cancel(Handle::from_promise(*this));
    }
}

RoutineScheduler::RoutineScheduler(const Time& time) : _time(time) {}

void RoutineScheduler::ScheduleEndOfFrame(Routine::Handle handle) {
    handle.promise().Scheduled = true;
    _endOfFrame.push_back(handle);
}

void RoutineScheduler::ScheduleAfter(Routine::Handle handle, float seconds) {
    handle.promise().Scheduled = true;
    _timed.push_back({handle, _time.GameTime() + seconds});
}

void RoutineScheduler::Cancel(Routine::Handle handle) {
    // Entries are blanked, not erased: a phase may be walking these very lists.
    for (auto* list : {&_endOfFrame, &_endOfFrameRunning}) {
        for (auto& entry : *list) {
            if (entry == handle) {
                entry = {};
            }
        }
    }
    for (auto* list : {&_timed, &_timedRunning}) {
        for (auto& entry : *list) {
            if (entry.Handle == handle) {
                entry.Handle = {};
            }
        }
    }
    handle.promise().Scheduled = false;
}

void RoutineScheduler::Resume(Routine::Handle handle) {
    handle.promise().Scheduled = false;
    Routine::promise_type& root = *handle.promise().Root;
    const auto rootHandle = Routine::Handle::from_promise(root);
    root.Running = true;
    handle.resume();
    root.Running = false;
    if (root.Error) {
        try {
            std::rethrow_exception(root.Error);
        } catch (const std::exception& error) {
            Log::Error(error.what());
        } catch (...) {
            Log::Error("A routine ended with an unknown exception");
        }
    }
    if (rootHandle.done() || root.StopRequested || root.Error) {
        if (root.Owner != nullptr) {
            root.Owner->ReleaseRoutine(rootHandle);
        }
    }
}

void RoutineScheduler::ResumeTimed() {
    _timedRunning.swap(_timed);
    const double now = _time.GameTime();
    for (std::size_t i = 0; i < _timedRunning.size(); ++i) {
        const TimedEntry entry = _timedRunning[i];
        if (!entry.Handle) {
            continue;
        }
        _timedRunning[i].Handle = {};
        if (entry.WakeTime <= now + WakeTolerance) {
            Resume(entry.Handle);
        } else {
            _timed.push_back(entry);
        }
    }
    _timedRunning.clear();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Routines that wait for a frame again during this phase land in _endOfFrame: the next frame's.
    _endOfFrameRunning.swap(_endOfFrame);
    for (std::size_t i = 0; i < _endOfFrameRunning.size(); ++i) {
        const auto handle = _endOfFrameRunning[i];
        if (handle) {
            _endOfFrameRunning[i] = {};
            Resume(handle);
        }
    }
    _endOfFrameRunning.clear();
}

std::size_t RoutineScheduler::WaitingCount() const {
    auto live = [](Routine::Handle h) { return static_cast<bool>(h); };
    return static_cast<std::size_t>(
        std::ranges::count_if(_endOfFrame, live) +
        std::ranges::count_if(_timed, [](const TimedEntry& e) { return bool(e.Handle); }));
}

} // namespace Platform
