#pragma once

#include "Platform/Core/Backend.h"
#include "Platform/Render/CameraRenderer.h"
#include "Platform/Render/FrameSource.h"
#include "Platform/Render/HeadlessRenderer.h"

#include <memory>

#include <vector>

namespace Platform {

// No window and no sound card: frames last a fixed time of game time, events come from the test or
// script. Rendering clears each enabled camera's target (or the screen's back buffer) to its clear
// colour, so that picture sizes, targets and clear modes can be read back as the GL backend's. Unpaced
// (tests, scripted runs) it runs as fast as it can; paced, the host keeps it to the target frame rate, so
// that a windowless run of a player still keeps real time.
class HeadlessBackend : public Backend, private CameraRenderer, private FrameSource {
public:
    enum class Pacing { AsFastAsPossible, TargetFrameRate };

    // Raises GameError for a frame time that is not a positive number of seconds (1E-06 or more).
    // `downloads`, when given, stands for a browser's downloads (a test's); it must outlive the
    // backend.
    explicit HeadlessBackend(double frameSeconds = 1.0 / 30.0, Pacing pacing = Pacing::AsFastAsPossible,
                             DownloadOffer* downloads = nullptr)
        : _frameSeconds(CheckedFrameSeconds(frameSeconds)), _pacing(pacing), _downloads(downloads) {}

    void Push(const PlatformEvent& event) { _queued.push_back(event); }

    void PollEvents(std::vector<PlatformEvent>& events) override;
    void Render(Scene& scene) override;
    double EndFrame() override { return _frameSeconds; }
    double NominalFrameDuration() const override { return _frameSeconds; }
    bool Paced() const override { return _pacing == Pacing::TargetFrameRate; }
    // The screen's back buffer, as ScreenSurface, scaled to the screen's size (the window's) when
    // it renders at a lower resolution: what a player would see.
    Texture2D LastFrame(Scene& scene) override;
    Platform::FrameSource* Frames() override { return this; }
    Platform::CameraRenderer* OnDemandRenderer() override { return this; }
    DownloadOffer* Downloads() override { return _downloads; }

    double FrameSeconds() const { return _frameSeconds; }
    void SetFrameSeconds(double seconds) { _frameSeconds = CheckedFrameSeconds(seconds); }
    long FramesRendered() const { return _framesRendered; }
    // The screen's back buffer as the last frame left it. Raises GameError before the first frame
    // of a scene with a screen has rendered.
    const RenderSurface& ScreenSurface() const;

private:
    static double CheckedFrameSeconds(double seconds);
    void RenderCamera(const Camera& camera) override;
    // The renderer of that scene's screen, made anew for another scene.
    HeadlessRenderer& RendererFor(const Scene& scene);

    double _frameSeconds;
    Pacing _pacing;
    DownloadOffer* _downloads;
    std::vector<PlatformEvent> _queued;
    long _framesRendered = 0;
    // Made at the first frame: the screen is the scene's, which the backend does not know before.
    std::unique_ptr<HeadlessRenderer> _renderer;
};

} // namespace Platform
