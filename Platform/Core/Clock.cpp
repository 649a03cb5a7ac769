/*
 * Tells the local date-time as a 64-bit tick count and converts it to and from text. NowTicks
 * takes the time from game time, a wall clock or the system clock and adds one offset;
 * MoveBySeconds changes only that offset, so a jump works alike over all three. Reading text goes
 * in two stages, first the form and then whether the date and time exist, and both the parser and
 * the method that explains a refusal use the same checks, so they agree.
 */
#include "Platform/Core/Clock.h"

#include "Platform/Core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace Platform {

namespace {

// Ticks from 0001-01-01 to the Unix epoch.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

// The offset is the one in force at that moment, daylight saving included: 7200 for a zone two
// hours ahead of UTC.
std::int64_t LocalUtcOffsetSeconds(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    return local.tm_gmtoff;
}

struct DateTimeFields {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// The fields of exactly YYYY-MM-DDTHH:MM:SS, whether or not they name a moment.
std::optional<DateTimeFields> ReadDateTimeForm(std::string_view text) {
    // The length is tested first, which keeps the fixed indexes here and in the digit loops within
    // the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    // Only digits pass, so a sign or a space is refused, and four digits at most cannot overflow
    // an int.
    auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) {
        return std::nullopt;
    }
    return DateTimeFields{*year, *month, *day, *hour, *minute, *second};
}

std::chrono::year_month_day DateOf(const DateTimeFields& fields) {
    return {std::chrono::year(fields.Year), std::chrono::month(static_cast<unsigned>(fields.Month)),
            std::chrono::day(static_cast<unsigned>(fields.Day))};
}

// The ticks count from 0001-01-01: there is no year 0.
bool DateExists(const DateTimeFields& fields) {
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2026-02-30 and month 13 do not.
    return fields.Year >= 1 && DateOf(fields).ok();
}

bool TimeExists(const DateTimeFields& fields) {
    // Upper bounds suffice because the fields were read from bare digits. 24:00:00 and a leap
    // second's 23:59:60 are refused.
    return fields.Hour <= 23 && fields.Minute <= 59 && fields.Second <= 59;
}

} // namespace

std::int64_t Clock::NowTicks() const {
    if (_time != nullptr) {
        // Converted from the total game time at each call, so rounding does not build up: 1.5
        // seconds give 15,000,000 ticks.
        const auto elapsed = static_cast<std::int64_t>(std::llround(_time->GameTime() * TicksPerSecond));
        return _startTicks + elapsed + _offsetTicks;
    }
    if (_wallNow) {
        using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;
        const std::int64_t elapsed = std::chrono::duration_cast<Ticks>(_wallNow() - _wallStart).count();
        return _startTicks + elapsed + _offsetTicks;
    }
    return RealLocalTicks() + _offsetTicks;
}

void Clock::MoveBySeconds(double seconds) {
    // A NaN would pass through the clamp below and has no meaningful integer value.
    if (std::isnan(seconds)) {
        return;
    }
    // A jump stops at the ends of the calendar rather than overflowing the tick count. Clamped to
    // the calendar's length first, the jump and the sum below stay far inside 64 bits.
    constexpr double LongestJump = static_cast<double>(LastTick / TicksPerSecond + 1);
    // The longest jump is about 3.16e18 ticks; added to a clock at LastTick it makes about 6.3e18,
    // under the 9.2e18 that 64 bits hold.
    const std::int64_t jump = std::llround(std::clamp(seconds, -LongestJump, LongestJump) * TicksPerSecond);
    const std::int64_t now = NowTicks();
    // A clock that game time has carried past an end is not pulled back by a jump.
    const std::int64_t target =
        std::clamp<std::int64_t>(now + jump, std::min<std::int64_t>(now, 0), std::max(now, LastTick));
    // Adds only the distance left after clamping: ten seconds before LastTick, a jump of sixty
    // moves the offset by ten.
    _offsetTicks += target - now;
}

std::int64_t Clock::RealLocalTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::int64_t unixTicks =
        duration_cast<duration<std::int64_t, std::ratio<1, TicksPerSecond>>>(now.time_since_epoch()).count();
    const std::int64_t offset = LocalUtcOffsetSeconds(system_clock::to_time_t(now));
    return UnixEpochTicks + unixTicks + offset * TicksPerSecond;
}

std::optional<std::int64_t> Clock::ParseLocalDateTime(std::string_view text) {
    const std::optional<DateTimeFields> fields = ReadDateTimeForm(text);
    if (!fields || !DateExists(*fields) || !TimeExists(*fields)) {
        return std::nullopt;
    }
    using namespace std::chrono;
    // The day count is negative before 1970; adding UnixEpochTicks at the end brings year 1
    // onwards to zero or more.
    const std::int64_t daysSinceUnix = sys_days(DateOf(*fields)).time_since_epoch().count();
    const std::int64_t seconds =
        daysSinceUnix * 86'400 + fields->Hour * 3'600 + fields->Minute * 60 + fields->Second;
    return UnixEpochTicks + seconds * TicksPerSecond;
}

std::optional<std::string> Clock::WhyNotALocalDateTime(std::string_view text) {
    const std::optional<DateTimeFields> fields = ReadDateTimeForm(text);
    if (!fields) {
        return "expected YYYY-MM-DDTHH:MM:SS";
    }
    // The form is right: say which part names nothing, rather than ask for the form again.
    if (!DateExists(*fields)) {
        return "the date " + std::string(text.substr(0, 10)) + " does not exist";
    }
    if (!TimeExists(*fields)) {
        return "the time " + std::string(text.substr(11)) + " does not exist";
    }
    return std::nullopt;
}

std::string Clock::LocalDateTimeText(std::int64_t ticks, char dateSeparator, char middle,
                                     char timeSeparator) {
    using namespace std::chrono;
    constexpr std::int64_t SecondsADay = 86'400;
    // Dividing drops the fraction of a second, and the clamp keeps the year within four digits and
    // the remainder below from going negative.
    const std::int64_t seconds = std::clamp<std::int64_t>(ticks, 0, LastTick) / TicksPerSecond;
    // For 90,061 seconds the quotient is one day and the remainder 3,661, which prints as
    // 0001-01-02T01:01:01.
    const year_month_day date(sys_days(std::chrono::year(1) / January / 1) + days(seconds / SecondsADay));
    const std::int64_t secondOfDay = seconds % SecondsADay;
    std::ostringstream text;
    // The fill character stays set, but a width holds for one output only, so it is given again
    // before each field.
    text << std::setfill('0') << std::setw(4) << static_cast<int>(date.year()) << dateSeparator
         << std::setw(2) << static_cast<unsigned>(date.month()) << dateSeparator << std::setw(2)
         << static_cast<unsigned>(date.day()) << middle << std::setw(2) << secondOfDay / 3600 << timeSeparator
         << std::setw(2) << secondOfDay / 60 % 60 << timeSeparator << std::setw(2) << secondOfDay % 60;
    return text.str();
}

} // namespace Platform
