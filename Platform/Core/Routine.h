#pragma once

#include "Platform/Core/Coroutine.h"
#include "Platform/Core/Waits.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace Platform {

class Component;
class RoutineScheduler;

// A resumable routine: a C++20 coroutine that a component starts and owns. It starts suspended;
// StartRoutine runs it up to its first wait. Take parameters by value: a reference parameter or a
// capturing lambda dangles after the first suspension.
class Routine {
public:
    struct promise_type;
    using Handle = Coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    Handle GetHandle() const { return _handle; }

    struct FrameAwaiter {
        bool await_ready() const noexcept { return false; }
        // Defined in RoutineScheduler.h.
        void await_suspend(Handle self) const;
        void await_resume() const noexcept {}
    };

    struct SecondsAwaiter {
        float Seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle self) const;
        void await_resume() const noexcept {}
    };

    // The nested routine lives in this awaiter, inside the parent's frame: stopping the parent
    // destroys the child with it.
    struct NestedAwaiter {
        Handle Child;
        Handle Parent;

        explicit NestedAwaiter(Handle child) : Child(child) {}
        NestedAwaiter(NestedAwaiter&& other) noexcept
            : Child(std::exchange(other.Child, {})), Parent(std::exchange(other.Parent, {})) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(NestedAwaiter&&) = delete;
        ~NestedAwaiter() {
            if (Child) {
                Child.destroy();
            }
        }

        bool await_ready() const noexcept { return !Child || Child.done(); }
        Coro::coroutine_handle<> await_suspend(Handle parent);
        void await_resume() const;
    };

    struct promise_type {
        // What every step and wait touches comes first, next to the frame's own header.
        RoutineScheduler* Scheduler = nullptr;
        // The outermost routine of a chain of nested ones; its owner keeps that one.
        promise_type* Root = this;
        // Where the scheduler keeps this routine while it waits, so that a stop cancels the wait at
        // once. A frame wait points at its entry in the scheduler's list. It is not cleared on waking
        // (that would cost every resume a store): the scheduler tells a stale one by where it points
        // and what it finds there.
        Handle* FrameEntry = nullptr;
        // A timed wait holds a slot that the heap by wake time refers to.
        std::uint32_t TimedSlot = 0;
        bool WaitsTimed = false;
        // Finished, failed or asked to stop: the one thing a step looks at afterwards.
        bool Ended = false;
        bool StopRequested = false;
        Component* Owner = nullptr;
        Coro::coroutine_handle<> Continuation;
        // The nested routine this one is waiting for, while it does: the scheduler follows these to
        // tell whether a routine is suspended or running.
        promise_type* Awaiting = nullptr;
        std::exception_ptr Error;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        ~promise_type();

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                Coro::coroutine_handle<> await_suspend(Handle self) noexcept {
                    self.promise().Ended = true;
                    auto next = self.promise().Continuation;
                    return next ? next : Coro::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception() {
            Error = std::current_exception();
            Ended = true;
        }

        FrameAwaiter await_transform(const WaitForFrame&) { return {}; }
        SecondsAwaiter await_transform(const WaitForSeconds& wait) { return {wait.Seconds()}; }
        NestedAwaiter await_transform(Routine&& nested) {
            return NestedAwaiter(std::exchange(nested._handle, {}));
        }
    };

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) {
            std::exchange(_handle, {}).destroy();
        }
    }

    Handle _handle;
};

} // namespace Platform

// The frame wait is defined inline there, so that a routine's wait costs no call. Included last: it
// needs Routine complete.
#include "Platform/Core/RoutineScheduler.h"
