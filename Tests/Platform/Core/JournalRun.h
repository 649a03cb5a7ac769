#pragma once

#include "Platform/Core/Player.h"
#include "Platform/Core/Scene.h"
#include "Tests/Platform/Core/JournalBackend.h"
#include "Tests/Platform/Core/MomentProbe.h"

#include <string>
#include <utility>
#include <vector>

namespace CoreTests {

// A scene run by the real frame loop on a JournalBackend: probes, the backend and the test all write
// into one journal.
struct JournalRun {
    JournalRun() : Backend(Journal), Player(Scene, Backend) { Scene.MakeActive(); }

    MomentProbe& Probe(Platform::GameObject& object, std::string label = {}) {
        return object.AddComponent<MomentProbe>(Journal, std::move(label));
    }
    MomentProbe& ProbedObject(std::string name, Platform::GameObject* parent = nullptr) {
        return Probe(Scene.CreateObject(std::move(name), parent));
    }
    // The journal so far; the next Take starts from empty.
    std::vector<std::string> Take() { return std::exchange(Journal, {}); }

    std::vector<std::string> Journal;
    Platform::Scene Scene;
    JournalBackend Backend;
    Platform::Player Player;
};

} // namespace CoreTests
