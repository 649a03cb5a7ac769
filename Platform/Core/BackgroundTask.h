#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace Platform {

// Work done beside the caller's: on a thread of its own where the build has threads, else at once
// on the caller's thread. (A browser build without threads cannot start one, and one that waits on
// the main thread for a thread to start waits for ever.) The task is joined before it goes away.
class BackgroundTask {
public:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool Threaded = false;
#else
    static constexpr bool Threaded = true;
#endif

    BackgroundTask() = default;
    explicit BackgroundTask(std::function<void()> work);
    BackgroundTask(BackgroundTask&&) noexcept = default;
    BackgroundTask& operator=(BackgroundTask&& other) noexcept;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    // Joins; what the work threw is dropped unless Wait was called.
    ~BackgroundTask();

    // Returns once the work is done, rethrowing what it threw.
    void Wait();

private:
    // Held apart so that a running thread's record stays put while the task is moved.
    struct Run {
        std::thread Thread;
        std::exception_ptr Error;
    };

    void Join() noexcept;

    std::unique_ptr<Run> _run;
};

} // namespace Platform
