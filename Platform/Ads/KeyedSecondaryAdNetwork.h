#pragma once

#include "Platform/Ads/AdEventQueue.h"
#include "Platform/Ads/SecondaryAdNetwork.h"

#include <string>

namespace Platform::Ads {

// What the local and the scripted secondary networks share: the SDK key and the initialisation
// that depends on it, and the queue of events for the registered receiver.
//
// Init with a well-formed key initialises the network; without a key it stays uninitialised with
// one information line, with a malformed one with one warning. Neither line shows the key, and
// the key is wiped at Init: these networks talk to no server that would need it. A key set after
// Init is wiped and ignored with a warning (that does not show it either): the network stays as
// it was.
class KeyedSecondaryAdNetwork : public SecondaryAdNetwork {
public:
    KeyedSecondaryAdNetwork() = default;
    // One holder of the key: never copied.
    KeyedSecondaryAdNetwork(const KeyedSecondaryAdNetwork&) = delete;
    KeyedSecondaryAdNetwork& operator=(const KeyedSecondaryAdNetwork&) = delete;
    // A key set but never used is wiped too.
    ~KeyedSecondaryAdNetwork() override;

    void SetSdkKey(std::string key) override;
    void Init() override;
    void RegisterEventReceiver(std::string objectName) override {
        _events.SetReceiver(std::move(objectName));
    }

    bool Initialised() const { return _initialised; }
    const std::string& Receiver() const { return _events.Receiver(); }

protected:
    AdEventQueue& Events() { return _events; }

private:
    std::string _key;
    bool _initTried = false;
    bool _initialised = false;
    AdEventQueue _events;
};

} // namespace Platform::Ads
