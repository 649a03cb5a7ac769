#pragma once

// What each object of a measured frame does: its component updates and its routine waits for every
// frame (the frame of the budget), or only one of the two, to see where the cost lies.
enum class FrameWork { UpdatesAndRoutines, UpdatesOnly, RoutinesOnly };

inline bool HasUpdates(FrameWork work) {
    return work != FrameWork::RoutinesOnly;
}

inline bool HasRoutines(FrameWork work) {
    return work != FrameWork::UpdatesOnly;
}
