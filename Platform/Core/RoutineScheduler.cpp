#include "Platform/Core/RoutineScheduler.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/Detail/Guarded.h"
#include "Platform/Core/Time.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace Platform {

namespace {
// Game time is a sum of frame durations; a wait that is due "now" must not slip a frame on rounding.
constexpr double WakeTolerance = 1e-6;
} // namespace

void Routine::SecondsAwaiter::await_suspend(Handle self) const {
    self.promise().Scheduler->ScheduleAfter(self, Seconds);
}

Coro::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) {
    promise_type& child = Child.promise();
    child.Scheduler = parent.promise().Scheduler;
    child.Root = parent.promise().Root;
    child.Owner = parent.promise().Owner;
    child.Continuation = parent;
    parent.promise().Awaiting = &child;
    Parent = parent;
    return Child;
}

void Routine::NestedAwaiter::await_resume() const {
    if (Parent) {
        Parent.promise().Awaiting = nullptr;
    }
    if (Child && Child.promise().Error) {
        std::rethrow_exception(Child.promise().Error);
    }
}

Routine::promise_type::~promise_type() {
    if ((FrameEntry != nullptr || WaitsTimed) && Scheduler != nullptr) {
        Scheduler->Cancel(Handle::from_promise(*this));
    }
}

RoutineScheduler::RoutineScheduler(const Time& time) : _time(time) {}

RoutineScheduler::Slot RoutineScheduler::Occupy(Routine::Handle handle) {
    Slot slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
        _slots[slot] = handle;
    } else {
        slot = static_cast<Slot>(_slots.size());
        _slots.push_back(handle);
    }
    handle.promise().WaitsTimed = true;
    handle.promise().TimedSlot = slot;
    ++_timedWaiting;
    return slot;
}

Routine::Handle RoutineScheduler::Vacate(Slot slot) {
    const Routine::Handle handle = std::exchange(_slots[slot], {});
    _freeSlots.push_back(slot);
    if (handle) {
        handle.promise().WaitsTimed = false;
        --_timedWaiting;
    }
    return handle;
}

void RoutineScheduler::ScheduleAfter(Routine::Handle handle, float seconds) {
    _timed.push_back({_time.GameTime() + seconds, _nextOrder++, Occupy(handle)});
    std::push_heap(_timed.begin(), _timed.end(), WakesLater{});
}

void RoutineScheduler::Cancel(Routine::Handle handle) {
    // The entry is blanked, not erased: a phase may be walking that list, and a timed slot stays
    // taken until the heap hands it back.
    CancelFrameWait(handle);
    CancelTimedWait(handle);
}

namespace {
// Whether `entry` points into `list`; a stale pointer may lead anywhere, so it is compared, not
// followed, until it is known to be inside.
bool PointsInto(const std::vector<Routine::Handle>& list, const Routine::Handle* entry) {
    const std::less<const Routine::Handle*> before;
    return !list.empty() && !before(entry, list.data()) && before(entry, list.data() + list.size());
}
} // namespace

void RoutineScheduler::CancelFrameWait(Routine::Handle handle) {
    Routine::Handle* entry = std::exchange(handle.promise().FrameEntry, nullptr);
    if (entry == nullptr) {
        return;
    }
    // A stale one (the routine woke since) finds a blank or another routine, or points elsewhere.
    if ((PointsInto(_incomingFrameWaits, entry) || PointsInto(_resumingFrameWaits, entry)) &&
        *entry == handle) {
        *entry = {};
    }
}

bool RoutineScheduler::IsSuspended(const Routine::promise_type& root) const {
    // A chain of nested routines is suspended when its innermost one waits: in a frame list (a
    // running one's entry was blanked when it woke) or for game time. Otherwise it is on the stack.
    const Routine::promise_type* innermost = &root;
    while (innermost->Awaiting != nullptr) {
        innermost = innermost->Awaiting;
    }
    if (innermost->WaitsTimed) {
        return true;
    }
    const Routine::Handle* entry = innermost->FrameEntry;
    const auto handle = Routine::Handle::from_promise(const_cast<Routine::promise_type&>(*innermost));
    return entry != nullptr &&
           (PointsInto(_incomingFrameWaits, entry) || PointsInto(_resumingFrameWaits, entry)) &&
           *entry == handle;
}

void RoutineScheduler::GrowIncomingFrameWaits() {
    _incomingFrameWaits.reserve(std::max<std::size_t>(64, _incomingFrameWaits.capacity() * 2));
    for (Routine::Handle& entry : _incomingFrameWaits) {
        if (entry) {
            entry.promise().FrameEntry = &entry;
        }
    }
}

void RoutineScheduler::CancelTimedWait(Routine::Handle handle) {
    auto& promise = handle.promise();
    if (promise.WaitsTimed) {
        promise.WaitsTimed = false;
        _slots[promise.TimedSlot] = {};
        --_timedWaiting;
    }
}

std::size_t RoutineScheduler::WaitingCount() const {
    std::size_t count = _timedWaiting;
    for (const auto* list : {&_incomingFrameWaits, &_resumingFrameWaits}) {
        count += static_cast<std::size_t>(std::count_if(
            list->begin(), list->end(), [](Routine::Handle h) { return static_cast<bool>(h); }));
    }
    return count;
}

void RoutineScheduler::Settle(Routine::promise_type& root) {
    const auto rootHandle = Routine::Handle::from_promise(root);
    if (root.Error) {
        Detail::Guarded([&] { std::rethrow_exception(root.Error); },
                        "A routine ended with an unknown exception");
    }
    if (rootHandle.done() || root.StopRequested || root.Error) {
        if (root.Owner != nullptr) {
            root.Owner->ReleaseRoutine(rootHandle);
        }
    }
}

void RoutineScheduler::ResumeTimed() {
    // Only the due ones are taken out; a routine that waits again during this phase wakes in a
    // later frame at the earliest, even for a wait of zero.
    const double now = _time.GameTime();
    while (!_timed.empty() && _timed.front().WakeTime <= now + WakeTolerance) {
        std::pop_heap(_timed.begin(), _timed.end(), WakesLater{});
        _due.push_back(_timed.back());
        _timed.pop_back();
    }
    std::sort(_due.begin(), _due.end(),
              [](const TimedEntry& a, const TimedEntry& b) { return a.Order < b.Order; });
    for (const TimedEntry& entry : _due) {
        // One resumed before may have stopped this one.
        if (const Routine::Handle handle = Vacate(entry.Place)) {
            Resume(handle);
        }
    }
    _due.clear();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Routines that wait for a frame again during this phase land in the other list: the next
    // frame's.
    _incomingFrameWaits.swap(_resumingFrameWaits);
    // A stop meanwhile blanks its entry; each is blanked as it wakes, so that only waiting routines
    // are ever found in the lists.
    for (Routine::Handle& entry : _resumingFrameWaits) {
        if (const Routine::Handle handle = std::exchange(entry, {})) {
            Step(handle);
        }
    }
    _resumingFrameWaits.clear();
}

} // namespace Platform
