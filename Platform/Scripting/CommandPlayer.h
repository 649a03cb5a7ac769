#pragma once

#include "Platform/Core/PlatformEvent.h"
#include "Platform/Scripting/ScriptCommand.h"

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class Host;

// Carries out script commands on a host, one at a time, at the frame it is told: what a script's
// line does, whoever reads the line (a script file, the page's QA hook). Pointer and key commands
// become events handed to `sink` (the backend's queue), so the frame that follows dispatches them as a
// player's; a drag's moves and release and a click's release are handed on by PlayScheduled at
// their frames. See ScriptRunner for the commands' timing and their faults.
class CommandPlayer {
public:
    using SlotPoint = std::function<std::optional<glm::vec2>(int slot)>;
    using EventSink = std::function<void(const PlatformEvent&)>;

    // `source` names the commands in ScriptError's messages; `host` must outlive the player.
    CommandPlayer(Host& host, EventSink sink, std::string source);

    void SetSlotPoint(SlotPoint slotPoint) { _slotPoint = std::move(slotPoint); }
    // How the run asks for the scripted ad networks, named where an ads command lacks them.
    void SetScriptedAdsOption(std::string option) { _scriptedAdsOption = std::move(option); }

    // Hands on the events of drags and clicks in progress that are due at `frame`.
    void PlayScheduled(long frame);
    // Carries out any command but Dump; raises ScriptError when it cannot be carried out.
    void Execute(const ScriptCommand& command, long frame);
    // Raises the ScriptError that Execute would raise now for want of a slot, an object or the
    // scripted ad networks; carries nothing out.
    void Check(const ScriptCommand& command, long frame) const;

private:
    glm::vec2 GamePointOf(glm::vec2 screenPoint) const;
    void ExecuteAds(const ScriptCommand& command, long frame);
    void Schedule(long frame, PlatformEvent::Kind kind, glm::vec2 point);
    void StartDrag(const ScriptCommand& command, long frame);
    void StartClick(const ScriptCommand& command, long frame);
    glm::vec2 SlotPointOf(const ScriptCommand& command, int slot) const;
    glm::vec2 ClickPointOf(const ScriptCommand& command, long frame) const;
    void CheckAdNetworks(const ScriptCommand& command, long frame) const;

    struct ScheduledEvent {
        long Frame;
        PlatformEvent Event;
    };

    Host& _host;
    EventSink _sink;
    std::string _source;
    SlotPoint _slotPoint;
    std::string _scriptedAdsOption = "--ads scripted";
    // Pointer events of drags and clicks in progress, in frame order.
    std::vector<ScheduledEvent> _scheduled;
};

} // namespace Platform
