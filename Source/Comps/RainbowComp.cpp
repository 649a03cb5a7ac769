#include "Source/Comps/RainbowComp.h"

#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/Game.h"
#include "Source/Action/Tutorial.h"
#include "Source/SC/C.h"

#include <algorithm>
#include <cmath>
#include <string>

void RainbowComp::OnCreate() {
    _audSource = Platform::Ref<Platform::AudioSource>(GameObject().GetComponent<Platform::AudioSource>());
    if (!_audSource) {
        Platform::Log::Warning("RainbowComp on " + GameObject().Name() +
                               " has no audio source: its pop stays silent");
    }
}

void RainbowComp::OnButtonClicked() {
    Game::Instance().ReduceTreeTime();
    if (_audSource) {
        _audSource->PlayOneShot(PopClip);
    }
    _lastClickedTime = static_cast<float>(Scene().Time().GameTime());
}

void RainbowComp::OnUpdate() {
    if (!_clickRoutineRuns) {
        _clickRoutineRuns = true;
        StartRoutine(ClickRoutine());
    }
    ShowSecondsLeft();
    const double now = Scene().Time().GameTime();
    if (now - _lastClickedTime > HintAfterSeconds) {
        // A hint due while the first-run lesson shows its hand is skipped; its wait starts over.
        if (!Tutorial::LessonHoldsAttention()) {
            StartHint();
        }
        _lastClickedTime = static_cast<float>(now);
    }
}

void RainbowComp::OnDisable() {
    // A disabled component keeps its routines: the next enable would run a second one.
    StopAllRoutines();
    _clickRoutineRuns = false;
    HideHand();
}

void RainbowComp::ShowSecondsLeft() {
    if (!TimeText) {
        return;
    }
    const float secondsLeft = std::clamp(std::trunc(Game::Instance().TreeTime()), 0.0f, 10.0f);
    // Two digits at most: the text stays in the string's own storage, so the frame allocates nothing.
    TimeText->SetString(std::to_string(static_cast<int>(secondsLeft)));
}

void RainbowComp::StartHint() {
    if (!Hand || Hand->GameObject().ActiveInHierarchy()) {
        return;
    }
    Hand->GameObject().SetActive(true);
    HandPulse::SetSize(Hand, Pulse.SizeAt(0));
    _hintFrame = 1;
}

// Resumed at the end of every frame: each resume takes the hint one size on, and the one after
// the last size hides the hand.
Platform::Routine RainbowComp::ClickRoutine() {
    while (true) {
        co_await C::WaitForFrame;
        if (_hintFrame > 0) {
            PulseHand();
        }
    }
}

void RainbowComp::PulseHand() {
    if (_hintFrame == HintFrames) {
        HideHand();
        return;
    }
    HandPulse::SetSize(Hand, Pulse.SizeAt(_hintFrame));
    ++_hintFrame;
}

void RainbowComp::HideHand() {
    _hintFrame = 0;
    if (Hand) {
        Hand->GameObject().SetActive(false);
    }
}

void RainbowComp::Register(Platform::ComponentRegistry& registry) {
    registry.Register<RainbowComp>("RainbowComp")
        .Field("RainbowButton", &RainbowComp::RainbowButton)
        .Field("TimeText", &RainbowComp::TimeText)
        .Field("Hand", &RainbowComp::Hand)
        .Field("PopClip", &RainbowComp::PopClip)
        .Operation("OnButtonClicked", &RainbowComp::OnButtonClicked);
}
