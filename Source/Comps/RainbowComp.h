#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"
#include "Source/Ext/HandPulse.h"

#include <memory>

namespace Platform {
class AudioClip;
class AudioSource;
class ComponentRegistry;
namespace Ui {
class Button;
class Image;
class Text;
} // namespace Ui
} // namespace Platform

// The spawn boost button: shows the seconds left until the next planting, takes one second off
// the countdown with a pop at every press, and after nine seconds without a press pulses a hand
// over itself five times to invite one.
class RainbowComp : public Platform::ComponentOf<RainbowComp> {
public:
    // 125, 123, ..., 91, then 90, 92, ..., 124: 36 frames a pulse, five pulses a hint.
    static constexpr HandPulse Pulse{125, 90, 2};
    static constexpr int Pulses = 5;
    static constexpr int HintFrames = Pulses * Pulse.Frames();
    // Seconds without a press before the hand shows.
    static constexpr double HintAfterSeconds = 9.0;

    // Set in the scene. The button itself is held for the scene's binding only.
    Platform::Ref<Platform::Ui::Button> RainbowButton;
    Platform::Ref<Platform::Ui::Text> TimeText;
    // Hidden while no hint runs.
    Platform::Ref<Platform::Ui::Image> Hand;
    std::shared_ptr<Platform::AudioClip> PopClip;

    // The button's click: a second off the countdown and a pop over earlier pops.
    void OnButtonClicked();

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    // Starts ClickRoutine once (again after a disable): one routine for every hint, so that a
    // hint costs the frame no allocation.
    void OnUpdate() override;
    // A hint cut short with its object must not leave the hand up: the next hint would see it
    // shown and never run.
    void OnDisable() override;

private:
    void ShowSecondsLeft();
    // Shows the hand at its largest and lets ClickRoutine pulse it from the end of this frame on;
    // nothing while the hand is already shown.
    void StartHint();
    Platform::Routine ClickRoutine();
    void PulseHand();
    void HideHand();

    Platform::Ref<Platform::AudioSource> _audSource;
    float _lastClickedTime = 0;
    // The frame of the hint under way (0: none), and whether ClickRoutine runs.
    int _hintFrame = 0;
    bool _clickRoutineRuns = false;
};
