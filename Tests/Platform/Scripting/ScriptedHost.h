#pragma once

#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/PlatformEvent.h"
#include "Platform/Host/Host.h"
#include "Platform/Scripting/Script.h"
#include "Platform/Scripting/ScriptRunner.h"
#include "Platform/Storage/PreferenceStore.h"

#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

namespace ScriptingTests {

// An event as the scene's frame loop took it from the backend, with the turn it was polled in.
struct SeenEvent {
    long Turn;
    Platform::PlatformEvent::Kind Type;
    glm::vec2 Position;

    bool operator==(const SeenEvent&) const = default;
};

// The headless backend, noting every event that a frame polls: the loop polls once a turn, also
// while paused, so the poll's number is the script's frame.
class RecordingBackend : public Platform::HeadlessBackend {
public:
    explicit RecordingBackend(std::vector<SeenEvent>& seen) : _seen(seen) {}

    void PollEvents(std::vector<Platform::PlatformEvent>& events) override {
        const std::size_t before = events.size();
        HeadlessBackend::PollEvents(events);
        for (std::size_t i = before; i < events.size(); ++i) {
            _seen.push_back({_polls, events[i].Type, events[i].Position});
        }
        ++_polls;
    }

private:
    std::vector<SeenEvent>& _seen;
    long _polls = 0;
};

// 2026-12-23 10:00:00 local time, in ticks.
inline constexpr std::int64_t StartTicks = 639'336'168'000'000'000;

// A host on a recording headless backend with a store in memory, and a runner for one script.
class ScriptedHost {
public:
    explicit ScriptedHost(std::string_view script)
        : host(std::make_unique<RecordingBackend>(seen),
               Platform::HostOptions{.LocalTimeTicks = StartTicks,
                                     .SaveRetryWait = std::chrono::milliseconds(0)},
               Platform::PreferenceStore::OpenInMemory()),
          runner(host, static_cast<Platform::HeadlessBackend&>(host.Backend()),
                 Platform::Script::Parse(script, "test.script"), log) {}

    Platform::Scene& Scene() { return host.Scene(); }

    // Declared first: it sees every line from the start.
    Platform::LogCapture log;
    std::vector<SeenEvent> seen;
    Platform::Host host;
    Platform::ScriptRunner runner;
};

} // namespace ScriptingTests
