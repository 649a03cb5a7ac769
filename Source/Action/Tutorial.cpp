#include "Source/Action/Tutorial.h"

#include "Platform/Core/Singleton.h"

Tutorial& Tutorial::Instance() {
    return Platform::Singleton<Tutorial>::Instance();
}

Platform::Routine Tutorial::ShowMergeRoutine() {
    ++_mergeRoutineRuns;
    co_return;
}

Platform::Routine Tutorial::ShowHowToMergeRoutine() {
    ++_howToMergeRoutineRuns;
    co_return;
}

void Tutorial::ClickRainbowTut() {
    TutorialCompleteEvent.Invoke();
}
