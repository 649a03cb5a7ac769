#pragma once

#include "Platform/Core/Backend.h"

#include <vector>

namespace Platform {

// No window and no sound card: frames last a fixed time of game time, events come from the test or
// script. Unpaced (tests, scripted runs) it runs as fast as it can; paced, the host keeps it to the
// target frame rate, so that a windowless run of a player still keeps real time.
class HeadlessBackend : public Backend {
public:
    enum class Pacing { AsFastAsPossible, TargetFrameRate };

    // Raises GameError for a frame time that is not a positive number of seconds (1E-06 or more).
    explicit HeadlessBackend(double frameSeconds = 1.0 / 30.0, Pacing pacing = Pacing::AsFastAsPossible)
        : _frameSeconds(CheckedFrameSeconds(frameSeconds)), _pacing(pacing) {}

    void Push(const PlatformEvent& event) { _queued.push_back(event); }

    void PollEvents(std::vector<PlatformEvent>& events) override;
    void Render(Scene&) override { ++_framesRendered; }
    double EndFrame() override { return _frameSeconds; }
    double NominalFrameDuration() const override { return _frameSeconds; }
    bool Paced() const override { return _pacing == Pacing::TargetFrameRate; }

    double FrameSeconds() const { return _frameSeconds; }
    void SetFrameSeconds(double seconds) { _frameSeconds = CheckedFrameSeconds(seconds); }
    long FramesRendered() const { return _framesRendered; }

private:
    static double CheckedFrameSeconds(double seconds);

    double _frameSeconds;
    Pacing _pacing;
    std::vector<PlatformEvent> _queued;
    long _framesRendered = 0;
};

} // namespace Platform
