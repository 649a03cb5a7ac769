/*
 * Hands events to the receiver's components from a second vector, swapped with the queue first. A
 * handler may therefore push new events without disturbing the loop, and both vectors keep their
 * capacity for reuse.
 */
#include "Platform/Ads/AdEventQueue.h"

#include "Platform/Ads/AdEventReceiver.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"

#include <exception>

namespace Platform::Ads {

void AdEventQueue::Deliver(Scene& scene) {
    if (_events.empty()) {
        return;
    }
    _delivering.swap(_events);
    for (const std::string& event : _delivering) {
        // Looked up for each event, since handling the previous one may have changed the scene or
        // the receiver.
        GameObject* object = _receiver.empty() ? nullptr : scene.Find(_receiver);
        if (object == nullptr) {
            Log::Warning("An ad network event found no receiver" +
                         (_receiver.empty() ? std::string(" registered") : " named " + _receiver) + ": " +
                         event);
            continue;
        }
        for (AdEventReceiver* receiver : object->GetComponents<AdEventReceiver>()) {
            // Caught per component, so the object's other receivers still get this event.
            try {
                receiver->OnSecondaryAdEvent(event);
            } catch (const std::exception& error) {
                Log::Error(error.what());
            }
        }
    }
    _delivering.clear();
}

} // namespace Platform::Ads
