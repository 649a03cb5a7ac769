#pragma once

namespace Platform {

// Resumes at the end of the current frame; awaited during the end-of-frame phase, at the end of the
// next one.
struct WaitForFrame {};

// Resumes once this many seconds of game time have passed, in the timed-routine phase.
class WaitForSeconds {
public:
    explicit constexpr WaitForSeconds(float seconds) : _seconds(seconds) {}
    constexpr float Seconds() const { return _seconds; }

private:
    float _seconds;
};

} // namespace Platform
