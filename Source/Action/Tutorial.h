#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Routine.h"
#include "Source/Action/TutorialCompleteEvent.h"

// The first-run lesson and the recurring merge hint.
//
// Stand-in: the hand, its sweep and the hint glide are still to come. Both routines end at once and
// the lesson never raises its completion by itself; ClickRainbowTut raises it.
class Tutorial : public Platform::ComponentOf<Tutorial> {
public:
    Tutorial() = default;
    // A copy gets an event of its own: listeners belong to the original's run.
    Tutorial(const Tutorial& other) : ComponentOf(other) {}

    static Tutorial& Instance();

    ::TutorialCompleteEvent TutorialCompleteEvent;

    // The first-run merge lesson.
    Platform::Routine ShowMergeRoutine();
    // The recurring merge hint.
    Platform::Routine ShowHowToMergeRoutine();

    // Bound to a button of the scene; only raises TutorialCompleteEvent.
    void ClickRainbowTut();

    // How often each routine was started, for the scene's checks.
    int MergeRoutineRuns() const { return _mergeRoutineRuns; }
    int HowToMergeRoutineRuns() const { return _howToMergeRoutineRuns; }

private:
    int _mergeRoutineRuns = 0;
    int _howToMergeRoutineRuns = 0;
};
