#pragma once

namespace Platform {

// What a backend's platform callback reaches when it must act before it returns: a phone may give
// the app no more time after "going to the background", so the pause and its save happen at once
// rather than at the start of the next frame. The host is the listener.
class LifeCycleListener {
public:
    virtual void PauseNow() = 0;
    virtual void ResumeNow() = 0;
    virtual void QuitNow() = 0;

protected:
    ~LifeCycleListener() = default;
};

} // namespace Platform
