#pragma once

#include "Platform/Core/Backend.h"

#include <vector>

namespace Platform {

// No window and no sound card: frames last a fixed time, events come from the test or script.
class HeadlessBackend : public Backend {
public:
    // Raises GameError for a frame time that is not a positive number of seconds (1E-06 or more).
    explicit HeadlessBackend(double frameSeconds = 1.0 / 30.0)
        : _frameSeconds(CheckedFrameSeconds(frameSeconds)) {}

    void Push(const PlatformEvent& event) { _queued.push_back(event); }

    void PollEvents(std::vector<PlatformEvent>& events) override;
    void Render(Scene&) override { ++_framesRendered; }
    double EndFrame() override { return _frameSeconds; }
    double NominalFrameDuration() const override { return _frameSeconds; }

    double FrameSeconds() const { return _frameSeconds; }
    void SetFrameSeconds(double seconds) { _frameSeconds = CheckedFrameSeconds(seconds); }
    long FramesRendered() const { return _framesRendered; }

private:
    static double CheckedFrameSeconds(double seconds);

    double _frameSeconds;
    std::vector<PlatformEvent> _queued;
    long _framesRendered = 0;
};

} // namespace Platform
