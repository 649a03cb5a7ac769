#include "Platform/Core/Log.h"

#include "Platform/Core/LogCapture.h"

#include <algorithm>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Platform {

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> Console = spdlog::stderr_color_st("grove");
    std::vector<LogCapture*> Captures;
    bool ConsoleEnabled = true;

    LogState() { Console->set_pattern("%^%l%$ %v"); }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::err;
}

} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "error";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.ConsoleEnabled) {
        state.Console->log(ToSpdlog(level), "{}", text);
    }
    for (LogCapture* capture : state.Captures) {
        capture->Record(level, text);
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    State().Console->set_level(ToSpdlog(level));
}

void Log::SetConsoleEnabled(bool enabled) {
    State().ConsoleEnabled = enabled;
}

void Log::Attach(LogCapture* capture) {
    State().Captures.push_back(capture);
}

void Log::Detach(LogCapture* capture) {
    std::erase(State().Captures, capture);
}

LogCapture::LogCapture() {
    Log::Attach(this);
}

LogCapture::~LogCapture() {
    Log::Detach(this);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::ranges::any_of(_entries,
                               [&](const LogEntry& e) { return e.Level == level && e.Text == text; });
}

bool LogCapture::ContainsText(std::string_view text) const {
    return std::ranges::any_of(_entries, [&](const LogEntry& e) { return e.Text == text; });
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(_entries, [&](const LogEntry& e) { return e.Level == level; }));
}

std::size_t LogCapture::CountText(std::string_view text) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(_entries, [&](const LogEntry& e) { return e.Text == text; }));
}

} // namespace Platform
