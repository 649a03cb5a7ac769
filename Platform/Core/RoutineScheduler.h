#pragma once

#include "Platform/Core/Routine.h"

#include <vector>

namespace Platform {

class Time;

// The scene's waiting routines: those that wait for the end of the frame and those that wait for
// game time to pass. It resumes each at its phase of the frame and hands finished, failed or
// stopped routines back to their owners.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void ScheduleEndOfFrame(Routine::Handle handle);
    void ScheduleAfter(Routine::Handle handle, float seconds);
    void Cancel(Routine::Handle handle);

    // Runs a routine from where it stands until it waits or ends, then settles its fate: a
    // finished, failed or stopped routine is released by its owner (a failure is logged).
    void Resume(Routine::Handle handle);

    // Timed waits that are over (one phase of the frame).
    void ResumeTimed();
    // Routines waiting for the end of the frame (a later phase).
    void ResumeEndOfFrame();

    std::size_t WaitingCount() const;

private:
    struct TimedEntry {
        Routine::Handle Handle;
        double WakeTime;
    };

    const Time& _time;
    std::vector<Routine::Handle> _endOfFrame;
    std::vector<Routine::Handle> _endOfFrameRunning;
    std::vector<TimedEntry> _timed;
    std::vector<TimedEntry> _timedRunning;
};

} // namespace Platform
