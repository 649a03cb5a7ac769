#include "Platform/Audio/OpenAlContext.h"

#include "Platform/Core/Log.h"

// OpenAL Soft's extensions; Emscripten's OpenAL has none of them, and no loopback device.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <string>
#include <string_view>

namespace Platform {

namespace {

constexpr const char* Silent = "; the game plays silent";
// The name that OpenAL Soft gives its null output.
constexpr std::string_view NullOutputName = "No Output";

std::string AlcErrorText(ALCdevice* device) {
    return "ALC error " + std::to_string(alcGetError(device));
}

// alcGetProcAddress hands out functions as object pointers; the extension's loader works so.
template <typename Function>
Function ExtensionFunction(const char* name) {
    return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

} // namespace

std::unique_ptr<OpenAlContext> OpenAlContext::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        Log::Warning(std::string("No sound device could be opened") + Silent);
        return nullptr;
    }
    // OpenAL Soft's null output (ALSOFT_DRIVERS=null) plays in real time into nothing: the device
    // is kept, so that sounds still end on time, but the player hears nothing and is told once.
    // The plain specifier of a default device is "OpenAL Soft" whatever its output; the full one
    // names the output.
    if (const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
        name != nullptr && std::string_view(name) == NullOutputName) {
        Log::Warning(std::string("The sound device is OpenAL Soft's null output") + Silent);
    }
    return WithContext(device, nullptr, nullptr);
}

std::unique_ptr<OpenAlContext> OpenAlContext::OpenLoopback(int sampleRate) {
#ifndef ALC_SOFT_loopback
    static_cast<void>(sampleRate);
    Log::Warning(std::string("This OpenAL has no loopback device") + Silent);
    return nullptr;
#else
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        Log::Warning(std::string("This OpenAL has no loopback device") + Silent);
        return nullptr;
    }
    const auto open = ExtensionFunction<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
    const auto render = ExtensionFunction<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    ALCdevice* device = open != nullptr && render != nullptr ? open(nullptr) : nullptr;
    if (device == nullptr) {
        Log::Warning(std::string("The OpenAL loopback device could not be opened") + Silent);
        return nullptr;
    }
    // No head-related filtering: the mix is measured, not listened to through headphones.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    return WithContext(device, attributes, render);
#endif
}

std::unique_ptr<OpenAlContext> OpenAlContext::WithContext(ALCdevice* device, const ALCint* attributes,
                                                          RenderFunction render) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        Log::Warning("The sound device refused a context (" + AlcErrorText(device) + ")" + Silent);
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("Sound plays on ") + (name != nullptr ? name : "an unnamed device"));
    return std::unique_ptr<OpenAlContext>(new OpenAlContext(device, context, render));
}

OpenAlContext::OpenAlContext(ALCdevice* device, ALCcontext* context, RenderFunction render)
    : _device(device), _context(context), _render(render) {}

OpenAlContext::~OpenAlContext() {
    if (alcGetCurrentContext() == _context) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

void OpenAlContext::MakeCurrent() const {
    if (alcGetCurrentContext() != _context) {
        alcMakeContextCurrent(_context);
    }
}

void OpenAlContext::Render(std::span<float> stereo) const {
    if (_render == nullptr) {
        std::fill(stereo.begin(), stereo.end(), 0.0f);
        return;
    }
    _render(_device, stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
}

bool OpenAlContext::HasExtension(const char* name) const {
    MakeCurrent();
    return alIsExtensionPresent(name) == AL_TRUE;
}

} // namespace Platform
