#pragma once

#include <array>
#include <csignal>
#include <string>

namespace Platform {

// While one lives, the signals that end a program in an ordinary way (SIGHUP: the terminal was
// closed; SIGTERM: the system asks; SIGINT: Ctrl+C) do not kill the game but ask it to quit, which
// a host's Run turns into the game's own quit at the next frame, with its save. SIGPIPE is ignored:
// output to a closed pipe or terminal then just fails, and the game plays on. The handlers that were
// there before come back when it goes.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked for the quit and clears the request; 0 when none did.
    static int TakeRequest();
    // The signal's name for the log ("Interrupt", "Terminated").
    static std::string Name(int signal);

private:
    static constexpr std::array<int, 4> Handled{SIGHUP, SIGTERM, SIGINT, SIGPIPE};

    std::array<struct sigaction, Handled.size()> _previous{};
};

} // namespace Platform
