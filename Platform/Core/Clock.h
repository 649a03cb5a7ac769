#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

class Time;

// The local date-time as ticks: 100-ns units since 0001-01-01 00:00. Either the real local time or,
// on the headless backend, a fixed start plus the game time; both plus an offset that tests and
// scripts move.
class Clock {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    // 9999-12-31 23:59:59.9999999, the last tick of the calendar.
    static constexpr std::int64_t LastTick = 3'155'378'975'999'999'999;

    // The real local date-time.
    Clock() = default;
    // A stepped clock: startTicks at game time 0, advancing with the game time of `time`.
    Clock(std::int64_t startTicks, const Time& time) : _startTicks(startTicks), _time(&time) {}

    std::int64_t NowTicks() const;
    void MoveBy(std::int64_t ticks) { _offsetTicks += ticks; }
    // Saturates at tick 0 and LastTick.
    void MoveBySeconds(double seconds);
    std::int64_t OffsetTicks() const { return _offsetTicks; }

    static std::int64_t RealLocalTicks();
    // "YYYY-MM-DDTHH:MM:SS" to ticks; nothing for text of another form or an impossible date.
    static std::optional<std::int64_t> ParseLocalDateTime(std::string_view text);

private:
    std::int64_t _startTicks = 0;
    const Time* _time = nullptr;
    std::int64_t _offsetTicks = 0;
};

} // namespace Platform
