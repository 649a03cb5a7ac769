#pragma once

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/PlayRecord.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Plays nothing and records every play, so that tests and scripted runs see what sounded and when.
// A clip or object name is stored once, so a play of sounds already heard allocates nothing until
// the record outgrows its reserve.
class HeadlessAudioDevice : public AudioDevice {
public:
    HeadlessAudioDevice();

    Voice Start(const VoiceStart& start) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;

    // Every play in the order asked; voice v is play v - 1.
    const std::vector<PlayRecord>& Plays() const { return _plays; }

protected:
    void ChannelVolumeChanged(AudioChannel channel) override;

private:
    PlayRecord* Find(Voice voice);
    std::string_view Keep(std::string_view text);

    std::vector<PlayRecord> _plays;
    std::set<std::string, std::less<>> _texts;
};

} // namespace Platform
