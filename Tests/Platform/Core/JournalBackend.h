#pragma once

#include "Platform/Core/Backend.h"

#include <string>
#include <utility>
#include <vector>

namespace CoreTests {

// A backend that writes its own moments ("render", and "end" after the deferred destruction) into
// the journal the probes write into, so one list shows the whole order of a frame.
class JournalBackend : public Platform::Backend {
public:
    static constexpr double FrameSeconds = 1.0 / 30.0;

    explicit JournalBackend(std::vector<std::string>& journal) : _journal(journal) {}

    void Push(Platform::PlatformEvent::Kind kind) { _queued.push_back({kind}); }

    void PollEvents(std::vector<Platform::PlatformEvent>& events) override {
        events.insert(events.end(), _queued.begin(), _queued.end());
        _queued.clear();
    }
    void Render(Platform::Scene&) override { _journal.push_back("render"); }
    double EndFrame() override {
        _journal.push_back("end");
        return FrameSeconds;
    }
    double NominalFrameDuration() const override { return FrameSeconds; }

private:
    std::vector<std::string>& _journal;
    std::vector<Platform::PlatformEvent> _queued;
};

} // namespace CoreTests
