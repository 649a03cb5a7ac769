#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <span>

namespace Platform {

// An ALC device with its one context. OpenAL has a single current context for the process, so
// whoever calls AL makes this one current first (cheap when it already is), and several devices
// (tests run many scenes) live side by side.
class OpenAlContext {
public:
    // The system's default output; null, with one warning in the log, when there is none.
    static std::unique_ptr<OpenAlContext> OpenDefault();
    // OpenAL Soft's loopback device: it mixes only when asked, into memory, in stereo 32-bit float
    // at `sampleRate`; null, with one warning, where the library has no loopback.
    static std::unique_ptr<OpenAlContext> OpenLoopback(int sampleRate);
    ~OpenAlContext();
    OpenAlContext(const OpenAlContext&) = delete;
    OpenAlContext& operator=(const OpenAlContext&) = delete;

    void MakeCurrent() const;
    bool Loopback() const { return _render != nullptr; }
    // The next frames of a loopback device's mix, left and right interleaved; `stereo` holds an
    // even number of samples. Silence on any other device.
    void Render(std::span<float> stereo) const;
    // Whether the context has the AL extension `name`.
    bool HasExtension(const char* name) const;

private:
    using RenderFunction = void (*)(ALCdevice*, ALCvoid*, ALCsizei);

    OpenAlContext(ALCdevice* device, ALCcontext* context, RenderFunction render);
    static std::unique_ptr<OpenAlContext> WithContext(ALCdevice* device, const ALCint* attributes,
                                                      RenderFunction render);

    ALCdevice* _device;
    ALCcontext* _context;
    RenderFunction _render;
};

} // namespace Platform
