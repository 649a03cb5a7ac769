/*
 * Checks the conversion between local date-time text and ticks, the three sources a Clock can run
 * on, and the frame counting of Time. A HeadlessPlayer by default moves its clock with game time,
 * a paced one follows the wall clock it is given, and a Clock built alone reads the system's local
 * time. Jumps add an offset on top of any of these. Expected values are whole ticks, so most
 * comparisons are exact.
 */
#include "Platform/Core/Clock.h"
#include "Platform/Core/Time.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Tests/Support/SteppedWallClock.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace CoreTests {
namespace {

using Platform::Clock;

constexpr std::int64_t TicksPerSecond = Clock::TicksPerSecond;
constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;

TEST(Clock, ParsesLocalDateTimes) {
    struct Case {
        const char* Text;
        std::optional<std::int64_t> Ticks;
    };
    // Ticks count from the start of year 1, ten million to the second. 1970 begins 719,162 days
    // later: times 86,400 that is 62,135,596,800 seconds, or 621'355'968'000'000'000 ticks. The
    // refused texts show that the form is strict: two-digit fields, a T between date and time,
    // seconds present and nothing after them.
    const Case cases[] = {
        {"0001-01-01T00:00:00", 0},
        {"0001-01-02T00:00:01", TicksPerDay + TicksPerSecond},
        {"1970-01-01T00:00:00", 621'355'968'000'000'000},
        {"2000-03-01T00:00:00", 630'874'656'000'000'000},
        {"2024-02-29T23:59:59", 638'448'479'990'000'000},
        {"9999-12-31T23:59:59", 3'155'378'975'990'000'000},
        {"2023-02-29T00:00:00", std::nullopt}, // not a leap year
        {"2024-13-01T00:00:00", std::nullopt},
        {"2024-04-31T00:00:00", std::nullopt},
        {"2024-01-00T00:00:00", std::nullopt},
        {"0000-01-01T00:00:00", std::nullopt},
        {"2024-01-01T24:00:00", std::nullopt},
        {"2024-01-01T23:60:00", std::nullopt},
        {"2024-01-01T23:59:60", std::nullopt},
        {"2024-01-01 12:00:00", std::nullopt},
        {"2024-1-01T12:00:00", std::nullopt},
        {"2024-01-01T12:00:00Z", std::nullopt},
        {"2024-01-01T12:00", std::nullopt},
        {"+024-01-01T12:00:00", std::nullopt},
        {"2024-01-01T1a:00:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::ParseLocalDateTime(c.Text), c.Ticks) << c.Text;
    }
}

TEST(Clock, TheHeadlessClockAdvancesWithGameTimeAndItsOffset) {
    const std::int64_t start = *Clock::ParseLocalDateTime("2024-05-01T08:00:00");
    Platform::HeadlessPlayer player({.LocalTimeTicks = start});
    // A reference to the scene's own clock, so the jumps made through the player below show in it.
    const Clock& clock = player.Scene().Clock();
    EXPECT_EQ(clock.NowTicks(), start);

    // Thirty frames at the default thirtieth of a second make one second.
    player.Step(30);
    EXPECT_EQ(clock.NowTicks(), start + TicksPerSecond);

    player.Scene().Clock().MoveBySeconds(3600);
    player.Scene().Clock().MoveBy(-5);
    // One second of game time, 3600 seconds and -5 ticks add up here; the offset below holds only
    // the two jumps.
    EXPECT_EQ(clock.NowTicks(), start + 3601 * TicksPerSecond - 5);
    EXPECT_EQ(clock.OffsetTicks(), 3600 * TicksPerSecond - 5);

    // A paused game's clock stands still too: only its offset moves it.
    player.SendPause();
    player.Step(100);
    EXPECT_EQ(clock.NowTicks(), start + 3601 * TicksPerSecond - 5);
}

TEST(Clock, WritesTicksInTheFormItReads) {
    struct Case {
        std::int64_t Ticks;
        const char* Text;
    };
    // A part of a second is cut off, not rounded: one tick before 12:00:01 is still written as
    // 12:00:00.
    const Case cases[] = {
        {0, "0001-01-01T00:00:00"},
        {*Clock::ParseLocalDateTime("2024-02-29T23:59:59"), "2024-02-29T23:59:59"},
        {*Clock::ParseLocalDateTime("2026-06-01T12:00:00") + TicksPerSecond - 1, "2026-06-01T12:00:00"},
        {Clock::LastTick, "9999-12-31T23:59:59"},
        // Beyond the calendar: its first and last second.
        {-5 * TicksPerDay, "0001-01-01T00:00:00"},
        {Clock::LastTick + TicksPerDay, "9999-12-31T23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::LocalDateTimeText(c.Ticks), c.Text) << c.Ticks;
    }
}

// A player's run: the local date-time is the start plus the real time since, not the game time, and
// a pause does not stop it (the time away is what a resume pays).
TEST(Clock, APacedHostsClockFollowsTheWallClockThroughPauses) {
    const std::int64_t start = *Clock::ParseLocalDateTime("2024-05-01T08:00:00");
    GroveTests::SteppedWallClock wall;
    // The wall clock is already far along before the player exists; the local time must count from
    // the run's start, not from the wall clock's zero.
    wall.Advance(std::chrono::hours(1000));
    Platform::HeadlessPlayer player({.LocalTimeTicks = start,
                                     .Pacing = Platform::HeadlessBackend::Pacing::TargetFrameRate,
                                     .Clock = wall.Clock()});
    const Clock& clock = player.Scene().Clock();
    player.Start();
    EXPECT_EQ(clock.NowTicks(), start);

    // Frames that took no real time: a second of game time, none on the wall.
    player.Step(30);
    EXPECT_EQ(clock.NowTicks(), start);
    wall.Advance(std::chrono::milliseconds(2500));
    // 2.5 seconds, written as 25 tenths to stay in whole ticks.
    EXPECT_EQ(clock.NowTicks(), start + 25 * TicksPerSecond / 10);

    player.SendPause();
    player.Step(1);
    wall.Advance(std::chrono::hours(1));
    // The hour passed during the pause counts: 3600 + 2.5 seconds are 36,025 tenths. Game time
    // below stays at the one second of the thirty frames, as the paused step adds none.
    EXPECT_EQ(clock.NowTicks(), start + 36'025 * TicksPerSecond / 10);
    EXPECT_NEAR(player.Scene().Time().GameTime(), 1.0, 1e-9);

    // A test's or a script's jump still moves it.
    player.Scene().Clock().MoveBySeconds(-60);
    // 3602.5 - 60 = 3542.5 seconds.
    EXPECT_EQ(clock.NowTicks(), start + 35'425 * TicksPerSecond / 10);
}

TEST(Clock, JumpsStopAtTheFirstAndLastTickOfTheCalendar) {
    const std::int64_t start = *Clock::ParseLocalDateTime("2024-05-01T08:00:00");
    Platform::HeadlessPlayer player({.LocalTimeTicks = start});
    Clock& clock = player.Scene().Clock();
    // 9e11 seconds are 9e18 ticks, which just fit in 64 bits, but added to the start they no
    // longer do. The sum has to be limited before it overflows, and 1e300 before it is turned into
    // an integer at all.
    clock.MoveBySeconds(9e11);
    clock.MoveBySeconds(9e11);
    EXPECT_EQ(clock.NowTicks(), Clock::LastTick);
    clock.MoveBySeconds(1e300);
    EXPECT_EQ(clock.NowTicks(), Clock::LastTick);
    clock.MoveBySeconds(-1e300);
    EXPECT_EQ(clock.NowTicks(), 0);
    clock.MoveBySeconds(-9e11);
    EXPECT_EQ(clock.NowTicks(), 0);
    clock.MoveBySeconds(60);
    // What a jump had beyond the edge is not remembered: moving on from tick 0 takes effect at
    // once.
    EXPECT_EQ(clock.NowTicks(), 60 * TicksPerSecond);
}

TEST(Clock, TheRealClockIsTheLocalTimeOfNow) {
    using namespace std::chrono;
    // Converts the system clock's own unit to ticks; adding the ticks of 1970 then moves the count
    // from the Unix epoch to year 1.
    const std::int64_t unixTicks = duration_cast<duration<std::int64_t, std::ratio<1, TicksPerSecond>>>(
                                       system_clock::now().time_since_epoch())
                                       .count();
    const std::int64_t utcTicks = *Clock::ParseLocalDateTime("1970-01-01T00:00:00") + unixTicks;
    // Local time is within a day of universal time in every zone.
    const Clock real;
    EXPECT_LT(std::llabs(real.NowTicks() - utcTicks), TicksPerDay);
    Clock moved;
    moved.MoveBySeconds(-86'400.0 * 365);
    // Only the moved clock has the offset, so it belongs to the object. The two are read at
    // slightly different moments, hence the minute of tolerance.
    EXPECT_NEAR(static_cast<double>(real.NowTicks() - moved.NowTicks()), 365.0 * TicksPerDay,
                60.0 * TicksPerSecond);
}

TEST(Time, FramesAdvanceGameTimeByTheirDuration) {
    Platform::HeadlessPlayer player;
    const Platform::Time& time = player.Scene().Time();
    EXPECT_EQ(time.FrameCount(), 0);
    // The frame duration is known before the first frame has run.
    EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / 30.0f);
    EXPECT_EQ(time.TargetFrameRate(), 30);

    EXPECT_EQ(player.Step(90), 90);
    EXPECT_EQ(time.FrameCount(), 90);
    EXPECT_NEAR(time.GameTime(), 3.0, 1e-9);
    EXPECT_NEAR(time.TimeSinceSceneLoad(), 3.0, 1e-9);

    Platform::HeadlessPlayer slow({.FrameSeconds = 0.1});
    slow.Step(5);
    EXPECT_NEAR(slow.Scene().Time().GameTime(), 0.5, 1e-9);
    EXPECT_FLOAT_EQ(slow.Scene().Time().DeltaTime(), 0.1f);
    // The rate follows from the frame duration: 1 / 0.1 = 10.
    EXPECT_EQ(slow.Scene().Time().TargetFrameRate(), 10);
}

} // namespace
} // namespace CoreTests
