#include "Platform/Core/Log.h"

#include "Platform/Core/LogCapture.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// The loggers are not registered with spdlog: their lifetime and sinks belong to this class alone.
struct LogState {
    std::mutex Mutex;
    spdlog::logger Console{"grove", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    std::unique_ptr<spdlog::logger> File;
    std::vector<LogCapture*> Captures;
    bool ConsoleEnabled = true;

    LogState() { Console.set_pattern("%^%l%$ %v"); }
};

// Built on first use, so a static object's constructor may already log. A static capture goes
// before this state does, because its constructor calls here before it completes.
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

// Emscripten's file system refuses flags it does not know.
#ifdef __EMSCRIPTEN__
constexpr int NoFollow = 0;
#else
constexpr int NoFollow = O_NOFOLLOW;
#endif

// Only the player may read the log: every save writes the saved record into it.
constexpr mode_t LogFileMode = 0600;

void MakeOwnersOnly(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | NoFollow);
    if (descriptor >= 0) {
        ::fchmod(descriptor, LogFileMode);
        ::close(descriptor);
    }
}

// "grove.log" → "grove.2.log", as the rotating sink names its files.
std::filesystem::path RotatedFile(const std::filesystem::path& file, std::size_t index) {
    std::filesystem::path rotated = file;
    rotated.replace_extension();
    rotated += '.';
    rotated += std::to_string(index);
    rotated += file.extension();
    return rotated;
}

// The file is made owner-only before the sink opens it (and again after, for a file from before),
// so that no other user can ever open it; the rotations are renamed from it and keep its mode.
spdlog::file_event_handlers OwnerOnlyFiles() {
    spdlog::file_event_handlers handlers;
    handlers.before_open = [](const spdlog::filename_t& name) {
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, LogFileMode);
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    };
    handlers.after_open = [](const spdlog::filename_t&, std::FILE* stream) {
        ::fchmod(::fileno(stream), LogFileMode);
    };
    return handlers;
}

std::unique_ptr<spdlog::logger> MakeFileLogger(const std::filesystem::path& file, LogFileLimits limits) {
    // spdlog counts the rotated files besides the one being written.
    const std::size_t rotatedFiles = std::max<std::size_t>(limits.MaxFiles, 1) - 1;
    for (std::size_t index = 1; index <= rotatedFiles; ++index) {
        MakeOwnersOnly(RotatedFile(file, index));
    }
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), limits.MaxBytes,
                                                                       rotatedFiles, false, OwnerOnlyFiles());
    auto logger = std::make_unique<spdlog::logger>("grove-file", std::move(sink));
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    // Every line reaches the disk at once: the lines before a crash are the ones worth reading.
    logger->flush_on(spdlog::level::info);
    return logger;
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
    const std::scoped_lock lock(state.Mutex);
    if (state.ConsoleEnabled) {
        // The text is an argument, not the format, so braces in it are printed as they stand.
        state.Console.log(ToSpdlog(level), "{}", text);
    }
    if (state.File) {
        state.File->log(ToSpdlog(level), "{}", text);
    }
    // Captures get the line whatever the console's level or switch. The lock is held and is not
    // recursive: logging from inside Record would deadlock.
    for (LogCapture* capture : state.Captures) {
        capture->Record(level, text);
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& state = State();
    const std::scoped_lock lock(state.Mutex);
    state.Console.set_level(ToSpdlog(level));
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    const std::scoped_lock lock(state.Mutex);
    state.ConsoleEnabled = enabled;
}

std::optional<std::string> Log::OpenFile(const std::filesystem::path& file, LogFileLimits limits) {
    // Made before the state is touched: if opening fails, a file opened earlier stays in use.
    std::unique_ptr<spdlog::logger> logger;
    try {
        logger = MakeFileLogger(file, limits);
    } catch (const spdlog::spdlog_ex& error) {
        return error.what();
    }
    LogState& state = State();
    const std::scoped_lock lock(state.Mutex);
    state.File = std::move(logger);
    return std::nullopt;
}

void Log::CloseFile() {
    LogState& state = State();
    const std::scoped_lock lock(state.Mutex);
    state.File.reset();
}

void Log::Attach(LogCapture* capture) {
    LogState& state = State();
    const std::scoped_lock lock(state.Mutex);
    state.Captures.push_back(capture);
}

void Log::Detach(LogCapture* capture) {
    LogState& state = State();
    const std::scoped_lock lock(state.Mutex);
    // Removed by pointer, so captures may end in any order.
    std::erase(state.Captures, capture);
}

LogCapture::LogCapture(std::size_t keep) : _keep(keep) {
    Log::Attach(this);
}

void LogCapture::Record(LogLevel level, std::string_view text) {
    _entries.push_back({level, std::string(text)});
    // Lines beyond the latest `keep` go in one sweep once there are twice as many, so that a full
    // capture moves its lines only now and then.
    if (_keep != KeepAll && _entries.size() > 2 * _keep) {
        const auto excess = static_cast<std::ptrdiff_t>(_entries.size() - _keep);
        _entries.erase(_entries.begin(), _entries.begin() + excess);
        _dropped += static_cast<std::size_t>(excess);
    }
}

LogCapture::~LogCapture() {
    Log::Detach(this);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.Level == level && e.Text == text; });
}

bool LogCapture::ContainsText(std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.Text == text; });
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.Level == level; }));
}

std::size_t LogCapture::CountText(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.Text == text; }));
}

} // namespace Platform
