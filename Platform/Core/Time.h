#pragma once

#include <cstdint>

namespace Platform {

// The scene's clocks: game time stands still while the application is paused.
class Time {
public:
    // Seconds of game time since the game started.
    double GameTime() const { return _gameTime; }
    // Seconds of game time since the scene was loaded.
    double TimeSinceSceneLoad() const { return _gameTime - _sceneLoadTime; }
    // Duration of the last frame, in seconds of game time.
    float DeltaTime() const { return _deltaTime; }
    // Frames run so far; the frame in progress has this number (the first is 0).
    std::int64_t FrameCount() const { return _frameCount; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    // Called by the frame loop only.
    void MarkSceneLoaded() { _sceneLoadTime = _gameTime; }
    void SetDeltaTime(float seconds) { _deltaTime = seconds; }
    void AdvanceFrame(double seconds) {
        _gameTime += seconds;
        ++_frameCount;
    }

private:
    double _gameTime = 0;
    double _sceneLoadTime = 0;
    float _deltaTime = 1.0f / 30.0f;
    std::int64_t _frameCount = 0;
    int _targetFrameRate = 30;
};

} // namespace Platform
