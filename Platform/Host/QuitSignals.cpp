#include "Platform/Host/QuitSignals.h"

#include <atomic>
#include <cstring>

namespace Platform {

namespace {

// A signal handler may do no more than set a flag; a lock-free atomic one also lets the loop take
// the request and clear it in one step, so that a second signal in between is not lost.
std::atomic<std::sig_atomic_t> requestedBy = 0;
static_assert(std::atomic<std::sig_atomic_t>::is_always_lock_free);

extern "C" void RequestQuit(int signal) {
    requestedBy.store(signal);
}

} // namespace

QuitSignals::QuitSignals() {
    for (std::size_t i = 0; i < Handled.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = Handled[i] == SIGPIPE ? SIG_IGN : RequestQuit;
        sigemptyset(&action.sa_mask);
        // A write or wait that the signal interrupts goes on by itself.
        action.sa_flags = SA_RESTART;
        sigaction(Handled[i], &action, &_previous[i]);
    }
}

QuitSignals::~QuitSignals() {
    for (std::size_t i = 0; i < Handled.size(); ++i) {
        sigaction(Handled[i], &_previous[i], nullptr);
    }
}

int QuitSignals::TakeRequest() {
    return requestedBy.exchange(0);
}

std::string QuitSignals::Name(int signal) {
    const char* description = strsignal(signal);
    return description != nullptr ? description : "signal " + std::to_string(signal);
}

} // namespace Platform
