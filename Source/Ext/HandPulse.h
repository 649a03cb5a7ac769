#pragma once

#include "Platform/Core/Ref.h"

namespace Platform::Ui {
class Image;
}

// The pulse of a hint's pointing hand (the boost button's, the store's, the reward button's): its
// size shrinks from Largest by Step while it is above Smallest, then grows from Smallest by Step
// while it is below Largest, one size a frame; width and height alike, in interface units.
struct HandPulse {
    int Largest;
    int Smallest;
    int Step;

    // Frames of one pulse: the shrinking ones, then as many growing ones.
    constexpr int HalfFrames() const { return (Largest - Smallest + Step - 1) / Step; }
    constexpr int Frames() const { return 2 * HalfFrames(); }
    // The size in the given frame of a run of pulses, from 0.
    constexpr int SizeAt(int frame) const {
        const int inPulse = frame % Frames();
        return inPulse < HalfFrames() ? Largest - Step * inPulse : Smallest + Step * (inPulse - HalfFrames());
    }

    // Sizes the hand's rect; a hand that is gone is left alone.
    static void SetSize(const Platform::Ref<Platform::Ui::Image>& hand, int size);
};
