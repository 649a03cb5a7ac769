#pragma once

#include "Platform/Core/Event.h"

namespace Platform {

class Time;

// The screen the game draws on: the window's size in pixels, the resolution the scene is rendered
// at, full screen, and the target frame rate.
//
// The window's size comes from the backend: the native one calls SetSize with the drawable size
// whenever the window changes (high-DPI pixels, not points; a minimised window's zero size is not
// passed on); the headless one keeps the virtual size that a test or script sets.
//
// Until SetResolution is called the scene renders at the window's size and follows it; after,
// it renders at the set resolution and the backend scales the image to the window.
//
// The target frame rate is the scene's Time's: the frame loop paces by Time, so the Screen reads
// and writes it there rather than keeping a second copy that could disagree. The Screen must not
// outlive that Time.
class Screen {
public:
    // Larger sizes are refused: no GL ES 3.0 device renders to a target this big.
    static constexpr int MaxDimension = 16384;

    Screen(Platform::Time& time, int width, int height, bool fullScreen = false);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Raises std::invalid_argument unless both are in 1..MaxDimension.
    void SetSize(int width, int height);

    int RenderWidth() const { return _resolutionSet ? _renderWidth : _width; }
    int RenderHeight() const { return _resolutionSet ? _renderHeight : _height; }
    bool FullScreen() const { return _fullScreen; }
    // The window keeps its size. Raises std::invalid_argument unless both are in 1..MaxDimension.
    void SetResolution(int width, int height, bool fullScreen);

    int TargetFrameRate() const;
    // Raises std::invalid_argument unless the rate is positive.
    void SetTargetFrameRate(int framesPerSecond);

    // After the window's size, the rendering resolution or full screen has changed: the backend
    // resizes its render target and switches full screen here.
    Event<>& Changed() { return _changed; }

private:
    Platform::Time& _time;
    int _width;
    int _height;
    bool _resolutionSet = false;
    int _renderWidth = 0;
    int _renderHeight = 0;
    bool _fullScreen;
    Event<> _changed;
};

} // namespace Platform
