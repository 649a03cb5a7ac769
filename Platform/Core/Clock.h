#pragma once

#include "Platform/Core/WallClock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Time;

// The local date-time as ticks: 100-ns units since 0001-01-01 00:00: the real local time; or a start
// that follows a wall clock from then on, paused time included (a player's run: a game left for an
// hour comes back an hour later); or, on the headless backend, a fixed start plus the game time, so
// that a run repeats exactly. All plus an offset that tests and scripts move.
class Clock {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    // 9999-12-31 23:59:59.9999999, the last tick of the calendar.
    static constexpr std::int64_t LastTick = 3'155'378'975'999'999'999;

    // The real local date-time.
    Clock() = default;
    // A stepped clock: startTicks at game time 0, advancing with the game time of `time`.
    Clock(std::int64_t startTicks, const Time& time) : _startTicks(startTicks), _time(&time) {}
    // A clock on the wall: startTicks now, advancing with the real time of `wall`, pauses included.
    Clock(std::int64_t startTicks, const WallClock& wall)
        : _startTicks(startTicks), _wallNow(wall.Now), _wallStart(wall.Now()) {}

    std::int64_t NowTicks() const;
    void MoveBy(std::int64_t ticks) { _offsetTicks += ticks; }
    // Saturates at tick 0 and LastTick.
    void MoveBySeconds(double seconds);
    std::int64_t OffsetTicks() const { return _offsetTicks; }

    static std::int64_t RealLocalTicks();
    // "YYYY-MM-DDTHH:MM:SS" to ticks; nothing for text of another form or an impossible date.
    static std::optional<std::int64_t> ParseLocalDateTime(std::string_view text);
    // Why ParseLocalDateTime reads nothing from `text` ("expected YYYY-MM-DDTHH:MM:SS", "the date
    // 2026-02-30 does not exist"); nothing when it reads a moment.
    static std::optional<std::string> WhyNotALocalDateTime(std::string_view text);
    // Ticks as "YYYY-MM-DDTHH:MM:SS" (the form ParseLocalDateTime reads) or with other separators
    // between the date's fields, the date and the time, and the time's fields; held within 0..LastTick.
    static std::string LocalDateTimeText(std::int64_t ticks, char dateSeparator = '-', char middle = 'T',
                                         char timeSeparator = ':');

private:
    std::int64_t _startTicks = 0;
    const Time* _time = nullptr;
    std::function<WallClock::TimePoint()> _wallNow;
    WallClock::TimePoint _wallStart{};
    std::int64_t _offsetTicks = 0;
};

} // namespace Platform
