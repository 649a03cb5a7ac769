#include "Platform/Core/LogCapture.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameOnTheWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace {

// How the system tells the game that it goes away and comes back: a desktop's window is minimised
// and restored (the events reach the game with the next frame); a phone's app goes to the background
// and returns (handled as the system sends them).
struct AwayCase {
    const char* Name;
    SDL_Event Leave;
    SDL_Event Return;
};

void PrintTo(const AwayCase& c, std::ostream* out) {
    *out << c.Name;
}

SDL_Event WindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event AppEvent(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

class TimeAwayOnTheWindow : public ::testing::TestWithParam<AwayCase> {
protected:
    TimeAwayOnTheWindow() {
        Gold::ResetForTests();
        S::ResetForTests();
    }
    ~TimeAwayOnTheWindow() override {
        Gold::ResetForTests();
        S::ResetForTests();
    }

    Platform::LogCapture _log;
};

// The native backend on a wall clock that the test steps: twenty seconds away pay exactly twenty
// seconds of the board's production when the game is back.
TEST_P(TimeAwayOnTheWindow, TwentySecondsAwayPayTwentySecondsOfProduction) {
    GameOnTheWindow::StartedGame game;
    Platform::Host& host = *game.Host;
    // Between two of the once-a-second credits, so that the frame after the return credits none.
    game.Clock.Step(host, 44);
    const double rate = Gold::GetAllGoldProdPerSec();
    ASSERT_GT(rate, 0.0);
    const double gold = Gold::TotalGold();

    SDL_Event leave = GetParam().Leave;
    SDL_PushEvent(&leave);
    host.Step(1);
    ASSERT_TRUE(host.Paused());
    game.Clock.Advance(std::chrono::seconds(20));
    SDL_Event back = GetParam().Return;
    SDL_PushEvent(&back);
    EXPECT_EQ(host.Step(1), 1);

    EXPECT_EQ(Gold::TotalGold(), gold + 20 * rate);
    EXPECT_TRUE(_log.Contains(Platform::LogLevel::Error, "Away for: 20"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TimeAwayOnTheWindow,
    ::testing::Values(AwayCase{"MinimisedWindow", WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
                               WindowEvent(SDL_WINDOWEVENT_RESTORED)},
                      AwayCase{"PhoneInTheBackground", AppEvent(SDL_APP_WILLENTERBACKGROUND),
                               AppEvent(SDL_APP_DIDENTERFOREGROUND)}),
    [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.Name); });

} // namespace
