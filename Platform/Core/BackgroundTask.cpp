/*
 * Starts the work in the constructor, on a new thread or in place, and holds whatever it throws in
 * the heap-held Run until Wait rethrows it.
 */
#include "Platform/Core/BackgroundTask.h"

#include <system_error>
#include <utility>

namespace Platform {

namespace {

void Capture(const std::function<void()>& work, std::exception_ptr& error) noexcept {
    try {
        work();
    } catch (...) {
        error = std::current_exception();
    }
}

} // namespace

BackgroundTask::BackgroundTask(std::function<void()> work) : _run(std::make_unique<Run>()) {
    if constexpr (Threaded) {
        Run* run = _run.get();
        try {
            // The thread is given the Run's address rather than this, and a copy of the work, so
            // the fallback below still has it when no thread starts.
            _run->Thread = std::thread([run, work] { Capture(work, run->Error); });
            return;
        } catch (const std::system_error&) {
            // No thread to be had: the work is done here instead.
        }
    }
    Capture(work, _run->Error);
}

BackgroundTask& BackgroundTask::operator=(BackgroundTask&& other) noexcept {
    if (this != &other) {
        Join();
        _run = std::move(other._run);
    }
    return *this;
}

BackgroundTask::~BackgroundTask() {
    Join();
}

void BackgroundTask::Join() noexcept {
    if (_run && _run->Thread.joinable()) {
        _run->Thread.join();
    }
}

void BackgroundTask::Wait() {
    Join();
    if (_run && _run->Error) {
        // The stored error is cleared as it is thrown, so a second Wait returns normally.
        std::rethrow_exception(std::exchange(_run->Error, nullptr));
    }
}

} // namespace Platform
