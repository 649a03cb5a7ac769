#include "Platform/Scripting/ScriptRunner.h"

#include "Platform/Ads/ScriptedPrimaryAdNetwork.h"
#include "Platform/Ads/ScriptedSecondaryAdNetwork.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Host/QuitSignals.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Ui/RectTransform.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

namespace {

std::string SignalName(int signal) {
    const char* description = strsignal(signal);
    return description != nullptr ? description : "signal " + std::to_string(signal);
}

// A single name must name one object: a replay that clicks whichever comes first would depend on
// the order the scene happened to make them in.
std::size_t CountActiveNamed(std::span<const std::unique_ptr<GameObject>> objects, std::string_view name) {
    std::size_t count = 0;
    for (const auto& object : objects) {
        if (object->ActiveInHierarchy() && !object->BeingDestroyed()) {
            count += (object->Name() == name ? 1 : 0) + CountActiveNamed(object->Children(), name);
        }
    }
    return count;
}

bool IsSingleName(std::string_view path) {
    return path.find_first_of("/[") == std::string_view::npos;
}

} // namespace

ScriptRunner::ScriptRunner(Host& host, HeadlessBackend& backend, Script script, const LogCapture& log)
    : _host(host), _backend(backend), _script(std::move(script)), _dump(host, log) {}

Host::Ending ScriptRunner::Run(long frames) {
    while (!_host.HasQuit()) {
        if (const int signal = QuitSignals::TakeRequest(); signal != 0) {
            Log::Info("Quitting on " + SignalName(signal));
            _host.QuitNow();
        } else if (frames > 0 && _frame >= frames) {
            _host.QuitNow();
        } else {
            Turn();
        }
    }
    if (_finalDump) {
        _dump.Write(_frame, *_finalDump);
    }
    return _host.Result();
}

bool ScriptRunner::Turn() {
    if (_host.HasQuit()) {
        return false;
    }
    if (!_host.Scene().Started()) {
        _host.Start();
    }
    try {
        RunDue();
    } catch (const ScriptError& error) {
        _host.QuitNow();
        if (_host.Result() == Host::Ending::ProgressLost) {
            // A lost session is what the run must end on; the script's fault stays in the log.
            Log::Error(error.what());
            return false;
        }
        throw;
    }
    if (_host.HasQuit()) {
        return false;
    }
    _host.RunFrame();
    ++_frame;
    return !_host.HasQuit();
}

void ScriptRunner::RunDue() {
    const auto due = std::find_if(_scheduled.begin(), _scheduled.end(),
                                  [this](const ScheduledEvent& e) { return e.Frame > _frame; });
    for (auto event = _scheduled.begin(); event != due; ++event) {
        _backend.Push(event->Event);
    }
    _scheduled.erase(_scheduled.begin(), due);
    const auto commands = _script.Commands();
    while (_nextCommand < commands.size() && commands[_nextCommand].Frame <= _frame && !_host.HasQuit()) {
        Execute(commands[_nextCommand++]);
    }
}

void ScriptRunner::Execute(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.Type) {
    case Kind::Press:
        _backend.Push({PlatformEvent::Kind::PointerDown, GamePointOf(command.Point)});
        break;
    case Kind::Move:
        _backend.Push({PlatformEvent::Kind::PointerMove, GamePointOf(command.Point)});
        break;
    case Kind::Release:
        _backend.Push({PlatformEvent::Kind::PointerUp, GamePointOf(command.Point)});
        break;
    case Kind::Drag:
        StartDrag(command);
        break;
    case Kind::Click:
        StartClick(command);
        break;
    case Kind::Key:
        _backend.Push({.Type = PlatformEvent::Kind::KeyDown, .Key = command.PressedKey});
        break;
    case Kind::Pause:
        _host.PauseNow();
        break;
    case Kind::Resume:
        _host.ResumeNow();
        break;
    case Kind::Clock:
        _host.Scene().Clock().MoveBySeconds(command.Seconds);
        break;
    case Kind::Quit:
        _host.QuitNow();
        break;
    case Kind::Ads:
        ExecuteAds(command);
        break;
    case Kind::Dump:
        // A dump that cannot be written is this line's failure: the game saves and the run ends
        // as for any command that cannot be carried out.
        try {
            _dump.Write(_frame, command.Text);
        } catch (const GameError& error) {
            throw ScriptError(_script.File(), command.Line,
                              std::string(error.what()) + " at frame " + std::to_string(_frame));
        }
        break;
    }
}

// A script's point is in the screen's pixels, as a player's finger is; the game works in those of
// the rendering resolution, as the native backend hands its pointer on.
glm::vec2 ScriptRunner::GamePointOf(glm::vec2 screenPoint) const {
    const Scene& scene = _host.Scene();
    if (!scene.HasScreen()) {
        return screenPoint;
    }
    const Screen& screen = scene.Screen();
    return screenPoint * glm::vec2(screen.RenderWidth(), screen.RenderHeight()) /
           glm::vec2(screen.Width(), screen.Height());
}

void ScriptRunner::ExecuteAds(const ScriptCommand& command) {
    Ads::ScriptedPrimaryAdNetwork* primary = _host.AdNetworks().ScriptedPrimary();
    Ads::ScriptedSecondaryAdNetwork* secondary = _host.AdNetworks().ScriptedSecondary();
    const auto fail = [&](const std::string& reason) {
        return ScriptError(_script.File(), command.Line, reason + " at frame " + std::to_string(_frame));
    };
    if (primary == nullptr || secondary == nullptr) {
        throw fail("ads commands need the scripted ad networks (--ads scripted)");
    }
    using Action = ScriptCommand::AdsAction;
    switch (command.Ads) {
    case Action::PrimaryReady:
        primary->SetReady(command.Ready);
        break;
    case Action::SecondaryReady:
        secondary->SetReady(command.Ready);
        if (command.Ready && !secondary->Initialised()) {
            Log::Warning(_script.File() + ":" + std::to_string(command.Line) +
                         ": the secondary ad network is not initialised (no well-formed --ad-key or "
                         "GROVE_AD_KEY), so it has nothing ready");
        }
        break;
    case Action::PrimaryResult:
        if (!primary->Finish(command.Result)) {
            throw fail("ads primary result: the primary network is showing no video");
        }
        break;
    case Action::SecondaryEvent:
        secondary->Push(command.Text);
        break;
    }
}

void ScriptRunner::Schedule(long frame, PlatformEvent::Kind kind, glm::vec2 point) {
    const auto after = std::find_if(_scheduled.begin(), _scheduled.end(),
                                    [frame](const ScheduledEvent& e) { return e.Frame > frame; });
    _scheduled.insert(after, {frame, {kind, point}});
}

void ScriptRunner::StartDrag(const ScriptCommand& command) {
    const glm::vec2 from = SlotPointOf(command, command.FromSlot);
    const glm::vec2 to = SlotPointOf(command, command.ToSlot);
    _backend.Push({PlatformEvent::Kind::PointerDown, from});
    for (int step = 1; step <= Script::DragMoveFrames; ++step) {
        const float along = static_cast<float>(step) / Script::DragMoveFrames;
        Schedule(_frame + step, PlatformEvent::Kind::PointerMove, from + (to - from) * along);
    }
    Schedule(_frame + Script::DragMoveFrames + 1, PlatformEvent::Kind::PointerUp, to);
}

void ScriptRunner::StartClick(const ScriptCommand& command) {
    const glm::vec2 point = ClickPointOf(command);
    _backend.Push({PlatformEvent::Kind::PointerDown, point});
    Schedule(_frame + 1, PlatformEvent::Kind::PointerUp, point);
}

glm::vec2 ScriptRunner::SlotPointOf(const ScriptCommand& command, int slot) const {
    if (!_slotPoint) {
        throw ScriptError(_script.File(), command.Line,
                          "drag needs the game's board, which this run does not have");
    }
    const std::optional<glm::vec2> point = _slotPoint(slot);
    if (!point) {
        throw ScriptError(_script.File(), command.Line, "the board has no slot " + std::to_string(slot));
    }
    return *point;
}

glm::vec2 ScriptRunner::ClickPointOf(const ScriptCommand& command) const {
    const GameObject* object = _host.Scene().Find(command.Text);
    const auto fail = [&](const std::string& reason) {
        return ScriptError(_script.File(), command.Line, reason + " at frame " + std::to_string(_frame));
    };
    if (object == nullptr || object->BeingDestroyed()) {
        throw fail("no object at the path \"" + command.Text + "\"");
    }
    if (IsSingleName(command.Text)) {
        if (const std::size_t count = CountActiveNamed(_host.Scene().Roots(), command.Text); count > 1) {
            throw fail("\"" + command.Text + "\" names " + std::to_string(count) +
                       " active objects; give its path");
        }
    }
    if (!object->ActiveInHierarchy()) {
        throw fail("\"" + command.Text + "\" is not active, so it cannot be clicked");
    }
    auto* rect = object->GetComponent<Ui::RectTransform>();
    if (rect == nullptr) {
        throw fail("\"" + command.Text + "\" is no widget (it has no RectTransform)");
    }
    try {
        const Ui::Rect screen = rect->ScreenRect();
        return (screen.Min + screen.Max) * 0.5f;
    } catch (const GameError& error) {
        throw fail(error.what());
    }
}

} // namespace Platform
