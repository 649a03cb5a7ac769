#pragma once

#include "Platform/Core/Routine.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Time;

// The scene's waiting routines: those that wait for the end of the frame and those that wait for
// game time to pass. It resumes each at its phase of the frame and hands finished, failed or
// stopped routines back to their owners.
//
// A waiting routine knows where it waits, so cancelling a wait (a stopped routine) only blanks
// its entry. Frame waits sit in two lists, this frame's and the next one's; timed waits hold a slot
// that a heap by wake time refers to, so a frame looks only at those that are due.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void ScheduleEndOfFrame(Routine::Handle handle) {
        if (_incomingFrameWaits.size() == _incomingFrameWaits.capacity()) [[unlikely]] {
            GrowIncomingFrameWaits();
        }
        _incomingFrameWaits.push_back(handle);
        handle.promise().FrameEntry = &_incomingFrameWaits.back();
    }
    void ScheduleAfter(Routine::Handle handle, float seconds);
    void Cancel(Routine::Handle handle);

    // Runs a routine from where it stands until it waits or ends, then settles its fate: a
    // finished, failed or stopped routine is released by its owner (a failure is logged).
    void Resume(Routine::Handle handle) {
        Cancel(handle);
        Step(handle);
    }

    // Timed waits that are over (one phase of the frame), in the order they began.
    void ResumeTimed();
    // Routines waiting for the end of the frame (a later phase).
    void ResumeEndOfFrame();

    // Counts the frame waits one by one: for tests and diagnostics, not for the frame. (A counter
    // kept by every wait and resume would chain each resume to the one before through memory.)
    std::size_t WaitingCount() const;

    // False while the routine (or one it waits for) is running: it is on the stack and its frame
    // must not be destroyed. Asked only when routines are stopped, so that a step stores nothing.
    bool IsSuspended(const Routine::promise_type& root) const;

private:
    using Slot = std::uint32_t;

    struct TimedEntry {
        double WakeTime;
        // The order the waits began in: among those due in one frame, the earlier goes first.
        std::uint64_t Order;
        Slot Place;
    };
    struct WakesLater {
        bool operator()(const TimedEntry& a, const TimedEntry& b) const {
            return a.WakeTime != b.WakeTime ? a.WakeTime > b.WakeTime : a.Order > b.Order;
        }
    };

    // Makes room in the incoming list and points its waiting routines at their moved entries.
    void GrowIncomingFrameWaits();
    void CancelFrameWait(Routine::Handle handle);
    void CancelTimedWait(Routine::Handle handle);

    // Runs a routine that waits nowhere; the rare endings are settled out of line.
    void Step(Routine::Handle handle) {
        Routine::promise_type& root = *handle.promise().Root;
        handle.resume();
        if (root.Ended) [[unlikely]] {
            Settle(root);
        }
    }
    void Settle(Routine::promise_type& root);

    Slot Occupy(Routine::Handle handle);
    // Frees a slot that a list hands back and returns the routine still waiting in it (none when
    // it was cancelled meanwhile).
    Routine::Handle Vacate(Slot slot);

    const Time& _time;
    std::vector<Routine::Handle> _slots;
    std::vector<Slot> _freeSlots;
    // Frame waits, in the order they began; a stopped one leaves a blank. New ones join the
    // incoming list; the other is being resumed, or empty. The two trade places (and buffers, which
    // stay where they are) at each end of a frame.
    std::vector<Routine::Handle> _incomingFrameWaits;
    std::vector<Routine::Handle> _resumingFrameWaits;
    std::vector<TimedEntry> _timed;
    std::vector<TimedEntry> _due;
    std::uint64_t _nextOrder = 0;
    std::size_t _timedWaiting = 0;
};

inline void Routine::FrameAwaiter::await_suspend(Handle self) const {
    self.promise().Scheduler->ScheduleEndOfFrame(self);
}

} // namespace Platform
