/*
 * Turns script commands into pointer and key events for the sink, or into direct calls on the
 * host, its clock and its scripted ad networks. Drags and clicks take several frames: Execute
 * sends the press at once and queues the rest in _scheduled, which PlayScheduled empties as frames
 * come due. Check runs the same lookups as Execute without acting on them, so both raise the same
 * errors. Failures become ScriptErrors carrying the source name and the command's line.
 */
#include "Platform/Scripting/CommandPlayer.h"

#include "Platform/Ads/ScriptedPrimaryAdNetwork.h"
#include "Platform/Ads/ScriptedSecondaryAdNetwork.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Host/Host.h"
#include "Platform/Scripting/Script.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Ui/RectTransform.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace Platform {

namespace {

// A single name must name one object: a replay that clicks whichever comes first would depend on
// the order the scene happened to make them in.
std::size_t CountActiveNamed(std::span<const std::unique_ptr<GameObject>> objects, std::string_view name) {
    // An inactive object is skipped with its whole subtree, since nothing below it can be active
    // in the hierarchy; so is one being destroyed.
    std::size_t count = 0;
    for (const auto& object : objects) {
        if (object->ActiveInHierarchy() && !object->BeingDestroyed()) {
            count += (object->Name() == name ? 1 : 0) + CountActiveNamed(object->Children(), name);
        }
    }
    return count;
}

// A slash or an index bracket makes the text a path, which is exempt from the test for duplicate
// names.
bool IsSingleName(std::string_view path) {
    return path.find_first_of("/[") == std::string_view::npos;
}

} // namespace

CommandPlayer::CommandPlayer(Host& host, EventSink sink, std::string source)
    : _host(host), _sink(std::move(sink)), _source(std::move(source)) {}

// _scheduled is in frame order, so everything before the first later event is due, including
// events of frames that were passed over. The sink must not schedule more while this loop runs, as
// an insertion would invalidate the iterators.
void CommandPlayer::PlayScheduled(long frame) {
    const auto due = std::find_if(_scheduled.begin(), _scheduled.end(),
                                  [frame](const ScheduledEvent& e) { return e.Frame > frame; });
    for (auto event = _scheduled.begin(); event != due; ++event) {
        _sink(event->Event);
    }
    _scheduled.erase(_scheduled.begin(), due);
}

// Press, Move and Release convert their point from screen pixels; drags and clicks look theirs up
// and send them unconverted.
void CommandPlayer::Execute(const ScriptCommand& command, long frame) {
    using Kind = ScriptCommand::Kind;
    switch (command.Type) {
    case Kind::Press:
        _sink({PlatformEvent::Kind::PointerDown, GamePointOf(command.Point)});
        break;
    case Kind::Move:
        _sink({PlatformEvent::Kind::PointerMove, GamePointOf(command.Point)});
        break;
    case Kind::Release:
        _sink({PlatformEvent::Kind::PointerUp, GamePointOf(command.Point)});
        break;
    case Kind::Drag:
        StartDrag(command, frame);
        break;
    case Kind::Click:
        StartClick(command, frame);
        break;
    case Kind::Key:
        _sink({.Type = PlatformEvent::Kind::KeyDown, .Key = command.PressedKey});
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
        ExecuteAds(command, frame);
        break;
    case Kind::Dump:
        throw ScriptError(_source, command.Line, "dump is written by the script's runner");
    }
}

// The points found here are discarded: the lookups are called only for the errors they raise. An
// object may still appear or vanish before Execute, which therefore looks again.
void CommandPlayer::Check(const ScriptCommand& command, long frame) const {
    switch (command.Type) {
    case ScriptCommand::Kind::Drag:
        SlotPointOf(command, command.FromSlot);
        SlotPointOf(command, command.ToSlot);
        break;
    case ScriptCommand::Kind::Click:
        ClickPointOf(command, frame);
        break;
    case ScriptCommand::Kind::Ads:
        CheckAdNetworks(command, frame);
        break;
    default:
        break;
    }
}

// A script's point is in the screen's pixels, as a player's finger is; the game works in those of
// the rendering resolution, as the native backend hands its pointer on.
glm::vec2 CommandPlayer::GamePointOf(glm::vec2 screenPoint) const {
    const Scene& scene = _host.Scene();
    if (!scene.HasScreen()) {
        return screenPoint;
    }
    const Screen& screen = scene.Screen();
    // With a screen 1080 wide rendered at 540, x = 200 becomes 200 * 540 / 1080 = 100.
    return screenPoint * glm::vec2(screen.RenderWidth(), screen.RenderHeight()) /
           glm::vec2(screen.Width(), screen.Height());
}

void CommandPlayer::ExecuteAds(const ScriptCommand& command, long frame) {
    Ads::ScriptedPrimaryAdNetwork* primary = _host.AdNetworks().ScriptedPrimary();
    Ads::ScriptedSecondaryAdNetwork* secondary = _host.AdNetworks().ScriptedSecondary();
    const auto fail = [&](const std::string& reason) {
        return ScriptError(_source, command.Line, reason + " at frame " + std::to_string(frame));
    };
    // Must come before the switch, which uses both pointers without testing them.
    CheckAdNetworks(command, frame);
    using Action = ScriptCommand::AdsAction;
    switch (command.Ads) {
    case Action::PrimaryReady:
        primary->SetReady(command.Ready);
        break;
    case Action::SecondaryReady:
        secondary->SetReady(command.Ready);
        // The ready state is set all the same; this only warns that it has no effect yet.
        if (command.Ready && !secondary->Initialised()) {
            Log::Warning(_source + ":" + std::to_string(command.Line) +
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

void CommandPlayer::CheckAdNetworks(const ScriptCommand& command, long frame) const {
    // Both networks are required, even for a command that concerns just one.
    if (_host.AdNetworks().ScriptedPrimary() == nullptr ||
        _host.AdNetworks().ScriptedSecondary() == nullptr) {
        throw ScriptError(_source, command.Line,
                          "ads commands need the scripted ad networks (" + _scriptedAdsOption +
                              ") at frame " + std::to_string(frame));
    }
}

// Inserts before the first event of a later frame, so events of the same frame keep the order in
// which they were scheduled.
void CommandPlayer::Schedule(long frame, PlatformEvent::Kind kind, glm::vec2 point) {
    const auto after = std::find_if(_scheduled.begin(), _scheduled.end(),
                                    [frame](const ScheduledEvent& e) { return e.Frame > frame; });
    _scheduled.insert(after, {frame, {kind, point}});
}

void CommandPlayer::StartDrag(const ScriptCommand& command, long frame) {
    // Both ends are found before the press is sent, so a missing slot raises without leaving the
    // pointer down.
    const glm::vec2 from = SlotPointOf(command, command.FromSlot);
    const glm::vec2 to = SlotPointOf(command, command.ToSlot);
    _sink({PlatformEvent::Kind::PointerDown, from});
    for (int step = 1; step <= Script::DragMoveFrames; ++step) {
        // If DragMoveFrames were 4, a drag from x = 100 to 300 at frame 10 would move to 150, 200,
        // 250 and 300 at frames 11 to 14 and release at frame 15.
        const float along = static_cast<float>(step) / Script::DragMoveFrames;
        Schedule(frame + step, PlatformEvent::Kind::PointerMove, from + (to - from) * along);
    }
    Schedule(frame + Script::DragMoveFrames + 1, PlatformEvent::Kind::PointerUp, to);
}

// The release waits for the next frame, so the press and the release are dispatched in separate
// frames.
void CommandPlayer::StartClick(const ScriptCommand& command, long frame) {
    const glm::vec2 point = ClickPointOf(command, frame);
    _sink({PlatformEvent::Kind::PointerDown, point});
    Schedule(frame + 1, PlatformEvent::Kind::PointerUp, point);
}

glm::vec2 CommandPlayer::SlotPointOf(const ScriptCommand& command, int slot) const {
    // The slot lookup is optional and comes from SetSlotPoint; without one, every drag is refused.
    if (!_slotPoint) {
        throw ScriptError(_source, command.Line, "drag needs the game's board, which this run does not have");
    }
    const std::optional<glm::vec2> point = _slotPoint(slot);
    if (!point) {
        throw ScriptError(_source, command.Line, "the board has no slot " + std::to_string(slot));
    }
    return *point;
}

// Tests run from the most basic fault to the most specific, so the message names the first thing
// wrong: no object, an ambiguous name, an inactive object, no RectTransform, then no usable
// rectangle.
glm::vec2 CommandPlayer::ClickPointOf(const ScriptCommand& command, long frame) const {
    const GameObject* object = _host.Scene().Find(command.Text);
    const auto fail = [&](const std::string& reason) {
        return ScriptError(_source, command.Line, reason + " at frame " + std::to_string(frame));
    };
    if (object == nullptr || object->BeingDestroyed()) {
        throw fail("no object at the path \"" + command.Text + "\"");
    }
    if (IsSingleName(command.Text)) {
        // A count of zero passes on to the activity test below, which gives the better message for
        // a lone inactive object.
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
        // The middle of the widget: corners (100, 200) and (300, 260) give (200, 230).
        return (screen.Min + screen.Max) * 0.5f;
    } catch (const GameError& error) {
        // Rethrown as a ScriptError so that a layout fault also names the script's line and the
        // frame.
        throw fail(error.what());
    }
}

} // namespace Platform
