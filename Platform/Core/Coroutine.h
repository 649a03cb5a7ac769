#pragma once

// The coroutine library under one set of names. libc++ 13 (the web build's) still keeps it in
// <experimental/coroutine>, in std::experimental, where clang 14 looks for the traits as well.
#if __has_include(<coroutine>)
#include <coroutine>

namespace Platform::Coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
} // namespace Platform::Coro

#else
#include <experimental/coroutine>

// clang 14 warns at every coroutine that it found the traits in std::experimental, which is all
// this library offers; from here to the end of the file that includes this header.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"

namespace Platform::Coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
} // namespace Platform::Coro

#endif
