#pragma once

#include "Platform/Audio/AudioDevice.h"

#include <memory>

namespace Platform {

// The scene's sound through OpenAL (OpenAL Soft natively, the browser's in a web build).
class OpenAlAudioDevice : public AudioDevice {
public:
    // The system's default output; null, with one warning in the log, when there is none (also
    // with ALSOFT_DRIVERS set to a driver that opens nothing): the game then plays silent.
    static std::unique_ptr<OpenAlAudioDevice> Open();
    ~OpenAlAudioDevice() override;

    Voice Start(const VoiceStart& start) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;

private:
    OpenAlAudioDevice() = default;
};

} // namespace Platform
