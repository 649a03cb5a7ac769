#pragma once

#include "Platform/Core/Coroutine.h"

#include <utility>
#include <vector>

// The least a frame's routines need: a vector of coroutine handles, resumed once a frame. The
// baseline that the engine's routines are measured against.
class BareScheduler {
public:
    struct Routine;

    // Awaited by a routine: it resumes in the next frame's ResumeAll.
    struct NextFrame {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(Platform::Coro::coroutine_handle<Promise> self) const {
            self.promise().Scheduler->_waiting.push_back(self);
        }
        void await_resume() const noexcept {}
    };

    // A coroutine that starts suspended and is owned by its Routine.
    struct Routine {
        struct promise_type {
            BareScheduler* Scheduler = nullptr;
            Routine get_return_object() {
                return Routine(Platform::Coro::coroutine_handle<promise_type>::from_promise(*this));
            }
            Platform::Coro::suspend_always initial_suspend() noexcept { return {}; }
            Platform::Coro::suspend_always final_suspend() noexcept { return {}; }
            void return_void() {}
            void unhandled_exception() { throw; }
        };

        explicit Routine(Platform::Coro::coroutine_handle<promise_type> handle) : Handle(handle) {}
        Routine(Routine&& other) noexcept : Handle(std::exchange(other.Handle, {})) {}
        Routine& operator=(Routine&&) = delete;
        Routine(const Routine&) = delete;
        Routine& operator=(const Routine&) = delete;
        ~Routine() {
            if (Handle) {
                Handle.destroy();
            }
        }

        Platform::Coro::coroutine_handle<promise_type> Handle;
    };

    BareScheduler() = default;
    BareScheduler(const BareScheduler&) = delete;
    BareScheduler& operator=(const BareScheduler&) = delete;

    // Runs the routine up to its first wait; it is kept until the scheduler goes.
    void Start(Routine routine) {
        routine.Handle.promise().Scheduler = this;
        const auto handle = routine.Handle;
        _routines.push_back(std::move(routine));
        handle.resume();
    }

    void ResumeAll() {
        // Those that wait again land in _waiting, for the next frame.
        _running.swap(_waiting);
        for (const Platform::Coro::coroutine_handle<> handle : _running) {
            handle.resume();
        }
        _running.clear();
    }

private:
    std::vector<Routine> _routines;
    std::vector<Platform::Coro::coroutine_handle<>> _waiting;
    std::vector<Platform::Coro::coroutine_handle<>> _running;
};
