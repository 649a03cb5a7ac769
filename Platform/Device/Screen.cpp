/*
 * Keeps the window size, rendering resolution and full-screen flag, and raises Changed when a
 * setter alters what they report. Sizes are checked before a setter stores anything, so a refused
 * call leaves the Screen as it was. The frame rate is passed straight to Time and raises no event
 * here.
 */
#include "Platform/Device/Screen.h"

#include "Platform/Core/Time.h"

#include <stdexcept>
#include <string>

namespace Platform {

namespace {

void CheckSize(const char* what, int width, int height) {
    const auto inRange = [](int value) { return value >= 1 && value <= Screen::MaxDimension; };
    if (!inRange(width) || !inRange(height)) {
        throw std::invalid_argument(std::string(what) + " must be 1 to " +
                                    std::to_string(Screen::MaxDimension) + " pixels each way, not " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
}

} // namespace

Screen::Screen(Platform::Time& time, int width, int height, bool fullScreen)
    : _time(time), _width(width), _height(height), _fullScreen(fullScreen) {
    CheckSize("A screen size", width, height);
}

void Screen::SetSize(int width, int height) {
    CheckSize("A screen size", width, height);
    if (width == _width && height == _height) {
        return;
    }
    // Both values are stored before the event, so handlers read the new size.
    _width = width;
    _height = height;
    _changed.Invoke();
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    CheckSize("A resolution", width, height);
    // Must be worked out before the fields below change, as RenderWidth() depends on
    // _resolutionSet. In a 1280 x 720 window, setting 1280 x 720 raises nothing, yet the
    // resolution no longer follows later window sizes.
    const bool same = RenderWidth() == width && RenderHeight() == height && _fullScreen == fullScreen;
    _resolutionSet = true;
    _renderWidth = width;
    _renderHeight = height;
    _fullScreen = fullScreen;
    if (!same) {
        _changed.Invoke();
    }
}

int Screen::TargetFrameRate() const {
    return _time.TargetFrameRate();
}

void Screen::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond <= 0) {
        throw std::invalid_argument("A target frame rate must be positive, not " +
                                    std::to_string(framesPerSecond));
    }
    _time.SetTargetFrameRate(framesPerSecond);
}

} // namespace Platform
