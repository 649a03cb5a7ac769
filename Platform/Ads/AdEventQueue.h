#pragma once

#include <string>
#include <vector>

namespace Platform {
class Scene;
}

namespace Platform::Ads {

// The secondary network's events on their way to the receiver registered by object name: queued
// when they happen, handed over between frames to every AdEventReceiver component of the first
// active object of that name. Events without a receiver are dropped with a warning.
class AdEventQueue {
public:
    void SetReceiver(std::string objectName) { _receiver = std::move(objectName); }
    const std::string& Receiver() const { return _receiver; }

    void Push(std::string event) { _events.push_back(std::move(event)); }
    bool Empty() const { return _events.empty(); }

    // Hands every queued event over, in the order queued; events queued meanwhile wait for the
    // next time. A receiver that throws ends only that event's delivery.
    void Deliver(Scene& scene);

private:
    std::string _receiver;
    std::vector<std::string> _events;
    std::vector<std::string> _delivering;
};

} // namespace Platform::Ads
