#include "Platform/Audio/OpenAlAudioDevice.h"

#include "Platform/Core/Log.h"

namespace Platform {

// TODO(OpenAL): being written; until then the game plays silent.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
    Log::Warning("Sound is not built yet: the game plays silent");
    return nullptr;
}

OpenAlAudioDevice::~OpenAlAudioDevice() = default;

AudioDevice::Voice OpenAlAudioDevice::Start(const VoiceStart&) {
    return 1;
}
void OpenAlAudioDevice::Stop(Voice) {}
void OpenAlAudioDevice::SetVolume(Voice, float) {}

} // namespace Platform
