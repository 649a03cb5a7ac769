/*
 * Reads script text into ScriptCommands sorted by frame. ReadScriptText loads the file under
 * limits of kind and size, Parse cuts it into lines, and a LineReader takes each line apart word
 * by word. A LineFault carries only the reason; Parse and ParseCommand turn it into a ScriptError
 * that names the source. Sorting comes before the pointer check, which relies on frame order.
 */
#include "Platform/Scripting/Script.h"

#include "Platform/Core/Text.h"
#include "Platform/Scripting/ScriptError.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Platform {

namespace {

// The carriage return is included so that lines ending in CRLF read the same as those ending in
// LF.
constexpr std::string_view Blanks = " \t\r";
constexpr double MaxClockJumpSeconds = 100.0 * 365.25 * 86'400.0;

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A non-blank character exists at this point, so find_last_not_of cannot return npos.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Takes the next word off the front of `text`.
std::string_view NextWord(std::string_view& text) {
    text = Trimmed(text);
    // The last word has no blank after it: find_first_of gives npos, and min turns that into the
    // size. Without it the substr below would throw out_of_range.
    const auto end = std::min(text.find_first_of(Blanks), text.size());
    const std::string_view word = text.substr(0, end);
    // The rest is trimmed as well, so an empty rest means that nothing but blanks was left. "drag
    // 8 13" gives "drag" and leaves "8 13".
    text = Trimmed(text.substr(end));
    return word;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Why a line cannot be read; the script adds its file and line.
struct LineFault {
    std::string Reason;
};

// Reads one line's command; raises LineFault.
class LineReader {
public:
    // _rest is a view into the caller's text, which must outlive the reader.
    LineReader(std::string_view text, int line) : _rest(text) { _command.Line = line; }

    ScriptCommand Read() {
        if (NextWord(_rest) != "at") {
            throw LineFault{std::string("expected \"at FRAME COMMAND\"")};
        }
        const std::string_view frame = NextWord(_rest);
        const std::optional<long> number = ParseWhole<long>(frame);
        // The upper limit also leaves room for HeldUntil, which adds up to 11 to the frame, where
        // long has 64 bits.
        if (!number || *number > Script::MaxFrame) {
            throw LineFault{"not a frame number from 0 to " + std::to_string(Script::MaxFrame) + ": " +
                            Quoted(frame)};
        }
        _command.Frame = *number;
        ReadCommand(NextWord(_rest));
        return _command;
    }

    // A line's command alone, as it follows "at FRAME".
    ScriptCommand ReadWithoutFrame() {
        // Frame keeps its default of 0; LiveCommands::Add sets the real one afterwards.
        ReadCommand(NextWord(_rest));
        return _command;
    }

private:
    using Kind = ScriptCommand::Kind;

    // Each branch takes its own words off _rest, and whatever is then left is refused at the end.
    // A branch that uses the whole rest of the line must therefore empty _rest itself.
    void ReadCommand(std::string_view word) {
        if (word.empty()) {
            throw LineFault{std::string("a command is missing after the frame")};
        } else if (word == "press" || word == "move" || word == "release") {
            _command.Type = word == "press" ? Kind::Press : word == "move" ? Kind::Move : Kind::Release;
            // A braced list is evaluated from left to right, so X is read before Y. As arguments
            // of an ordinary function call the two reads could happen in either order.
            _command.Point = {Coordinate(word), Coordinate(word)};
        } else if (word == "drag") {
            _command.Type = Kind::Drag;
            // Each call to Slot consumes a word, so the order of these two statements decides
            // which number is the start.
            _command.FromSlot = Slot();
            _command.ToSlot = Slot();
        } else if (word == "click" || word == "dump") {
            _command.Type = word == "click" ? Kind::Click : Kind::Dump;
            // The rest of the line, so that names with spaces can be written.
            _command.Text = std::string(_rest);
            _rest = {};
            if (_command.Text.empty()) {
                throw LineFault{std::string(word) +
                                (word == "click" ? " needs an object path" : " needs a file")};
            }
        } else if (word == "key") {
            _command.Type = Kind::Key;
            const std::string_view name = NextWord(_rest);
            if (name == "back") {
                _command.PressedKey = Platform::Key::Back;
            } else if (name == "screenshot") {
                _command.PressedKey = Platform::Key::Screenshot;
            } else {
                throw LineFault{"key needs back (Escape) or screenshot (F12), not " + Quoted(name)};
            }
        } else if (word == "clock") {
            _command.Type = Kind::Clock;
            const std::string_view seconds = NextWord(_rest);
            const std::optional<double> number = ParseWhole<double>(seconds, Sign::PlusOrMinus);
            if (!number) {
                throw LineFault{"clock needs a jump in seconds, such as +3600, not " + Quoted(seconds)};
            }
            // A century either way is far more than any test of idle time needs, and keeps the
            // clock's tick arithmetic far from its limits.
            if (std::abs(*number) > MaxClockJumpSeconds) {
                throw LineFault{"clock jumps at most 100 years (3155760000 seconds) either way, not " +
                                Quoted(seconds)};
            }
            _command.Seconds = *number;
        } else if (word == "ads") {
            _command.Type = Kind::Ads;
            ReadAds();
        } else if (word == "pause" || word == "resume" || word == "quit") {
            _command.Type = word == "pause" ? Kind::Pause : word == "resume" ? Kind::Resume : Kind::Quit;
        } else {
            throw LineFault{"unknown command " + Quoted(word)};
        }
        // Extra words are an error rather than ignored: "press 270 480 5" is refused with "5" in
        // the message.
        if (!_rest.empty()) {
            throw LineFault{std::string(word) + " takes nothing more: " + Quoted(_rest)};
        }
    }

    void ReadAds() {
        const std::string_view network = NextWord(_rest);
        if (network != "primary" && network != "secondary") {
            throw LineFault{"ads needs primary or secondary, not " + Quoted(network)};
        }
        // Both networks take "ready", but "result" belongs to the primary alone and "event" to the
        // secondary. "ads secondary result failed" thus falls through to the last branch, which
        // lists what that network does take.
        const bool primary = network == "primary";
        const std::string_view action = NextWord(_rest);
        if (action == "ready") {
            _command.Ads =
                primary ? ScriptCommand::AdsAction::PrimaryReady : ScriptCommand::AdsAction::SecondaryReady;
            const std::string_view state = NextWord(_rest);
            if (state != "on" && state != "off") {
                throw LineFault{"ads " + std::string(network) + " ready needs on or off, not " +
                                Quoted(state)};
            }
            _command.Ready = state == "on";
        } else if (primary && action == "result") {
            _command.Ads = ScriptCommand::AdsAction::PrimaryResult;
            _command.Result = ShowResult(NextWord(_rest));
        } else if (!primary && action == "event") {
            _command.Ads = ScriptCommand::AdsAction::SecondaryEvent;
            // The rest of the line: an event is any text the network may send.
            _command.Text = std::string(_rest);
            // Emptied because the text has been used up; otherwise ReadCommand would refuse it as
            // surplus.
            _rest = {};
            if (_command.Text.empty()) {
                throw LineFault{std::string("ads secondary event needs the event's text")};
            }
        } else {
            throw LineFault{
                "ads " + std::string(network) + " takes " +
                (primary ? "ready on|off or result finished|skipped|failed" : "ready on|off or event TEXT") +
                ", not " + Quoted(action)};
        }
    }

    static Platform::Ads::AdShowResult ShowResult(std::string_view word) {
        if (word == "finished") {
            return Platform::Ads::AdShowResult::Finished;
        }
        if (word == "skipped") {
            return Platform::Ads::AdShowResult::Skipped;
        }
        if (word == "failed") {
            return Platform::Ads::AdShowResult::Failed;
        }
        throw LineFault{"ads primary result needs finished, skipped or failed, not " + Quoted(word)};
    }

    // Takes one number off the line, with an optional sign; `command` serves only the message. No
    // screen bounds are checked here.
    float Coordinate(std::string_view command) {
        const std::string_view word = NextWord(_rest);
        const std::optional<float> number = ParseWhole<float>(word, Sign::PlusOrMinus);
        if (!number) {
            throw LineFault{std::string(command) + " needs X Y in screen pixels, not " + Quoted(word)};
        }
        return *number;
    }

    // Only the form of the number is checked. Whether the board has such a slot is not known while
    // reading.
    int Slot() {
        const std::string_view word = NextWord(_rest);
        const std::optional<int> number = ParseWhole<int>(word);
        if (!number) {
            throw LineFault{"drag needs FROM TO as board slot numbers (0, 1, ...), not " + Quoted(word)};
        }
        return *number;
    }

    std::string_view _rest;
    ScriptCommand _command;
};

// Cuts at the first '#' wherever it stands, so neither an object path nor an event's text can
// contain one: "click Shop#2" is read as "click Shop". Without a '#', find gives npos and substr
// keeps the whole line.
std::string_view WithoutComment(std::string_view line) {
    return Trimmed(line.substr(0, line.find('#')));
}

// What a file that is not a regular one is, for the refusal.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

// Owns an open file descriptor and closes it on every way out of the scope, including the throws
// in ReadScriptText. It cannot be copied, since two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : _descriptor(descriptor) {}
    ~Descriptor() { ::close(_descriptor); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _descriptor; }

private:
    int _descriptor;
};

std::string TooLarge(std::uintmax_t bytes) {
    return "is larger than " + std::to_string(Script::MaxFileBytes / (1024 * 1024)) + " MiB (" +
           std::to_string(bytes) + " bytes), which no script needs";
}

// The whole of a regular file of at most Script::MaxFileBytes: a device (/dev/zero) would never
// end, and a FIFO would wait for a writer for ever.
std::string ReadScriptText(const std::filesystem::path& file) {
    const auto refuse = [&](const std::string& reason) { return ScriptError(file.string(), 0, reason); };
    // Without O_NONBLOCK, opening a FIFO waits for a writer; the file's kind is looked at next.
    const int opened = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) {
        throw refuse(std::string("cannot be read: ") + std::strerror(errno));
    }
    const Descriptor descriptor(opened);
    struct stat status {};
    // Asks about the open descriptor and not the path, so the kind and size belong to the very
    // file that is read, even if the path is replaced meanwhile.
    if (::fstat(descriptor.Get(), &status) != 0) {
        throw refuse(std::string("cannot be read: ") + std::strerror(errno));
    }
    // Checked before the size, because st_size says nothing useful about how much a device or a
    // FIFO would deliver.
    if (!S_ISREG(status.st_mode)) {
        throw refuse("is " + KindOf(status.st_mode) + ", not a regular file");
    }
    if (static_cast<std::uintmax_t>(status.st_size) > Script::MaxFileBytes) {
        throw refuse(TooLarge(static_cast<std::uintmax_t>(status.st_size)));
    }
    // One byte more than its size shows a file that grew since it was looked at.
    std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t length = 0;
    // One read may return less than was asked for, so it repeats until the end of the file or a
    // full buffer. For a file of 5 bytes the buffer has 6: a first read may give 5 and the next 0,
    // which ends the loop with length 5. A length of 6 means that the file grew.
    while (length < text.size()) {
        const ssize_t count = ::read(descriptor.Get(), text.data() + length, text.size() - length);
        // A signal interrupted the call before any data came; that is no failure, so the read is
        // tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw refuse(std::string("cannot be read: ") + std::strerror(errno));
        }
        if (count == 0) {
            break;
        }
        length += static_cast<std::size_t>(count);
    }
    if (length > static_cast<std::size_t>(status.st_size)) {
        throw refuse("grew while it was read");
    }
    // Drops the spare byte, and also the unread tail if the file shrank after its size was taken.
    text.resize(length);
    return text;
}

} // namespace

Script Script::Read(const std::filesystem::path& file) {
    return Parse(ReadScriptText(file), file.string());
}

ScriptCommand Script::ParseCommand(std::string_view text, const std::string& source) {
    try {
        return LineReader(WithoutComment(text), 0).ReadWithoutFrame();
    } catch (const LineFault& fault) {
        throw ScriptError(source, 0, fault.Reason);
    }
}

Script Script::Parse(std::string_view text, std::string file) {
    Script script;
    script._file = std::move(file);
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank lines are skipped, so the numbers in messages match the file as an
        // editor shows it.
        ++lineNumber;
        const auto end = std::min(text.find('\n'), text.size());
        const std::string_view line = WithoutComment(text.substr(0, end));
        // The last line may lack a newline; end + 1 would then lie past the end and substr would
        // throw. The min leaves an empty view, which ends the loop.
        text = text.substr(std::min(end + 1, text.size()));
        if (line.empty()) {
            continue;
        }
        try {
            script._commands.push_back(LineReader(line, lineNumber).Read());
        } catch (const LineFault& fault) {
            throw ScriptError(script._file, lineNumber, fault.Reason);
        }
    }
    // The sort must be stable to keep commands of one frame in the order written. Both the pointer
    // check below and ScriptRunner::RunDue, which only walks forward, depend on this order.
    std::stable_sort(script._commands.begin(), script._commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.Frame < b.Frame; });
    script.CheckThePointerIsFree();
    return script;
}

// A pointer command in the middle of a drag or a click would quietly end it: the game has one pointer.
void Script::CheckThePointerIsFree() const {
    // The latest pointer command seen so far. Pause, key and the like are passed over, since they
    // may come in the middle of a drag.
    const ScriptCommand* holder = nullptr;
    for (const ScriptCommand& command : _commands) {
        if (!command.UsesThePointer()) {
            continue;
        }
        // A drag at frame 30 holds until 41, so a press at 41 is refused and one at 42 is
        // accepted. The second condition exempts press, move and release, whose HeldUntil equals
        // their own frame: a press and a move may share a frame.
        if (holder != nullptr && command.Frame <= holder->HeldUntil() &&
            holder->HeldUntil() > holder->Frame) {
            throw ScriptError(_file, command.Line,
                              "the pointer is still held by the " +
                                  std::string(holder->Type == ScriptCommand::Kind::Drag ? "drag" : "click") +
                                  " of line " + std::to_string(holder->Line) + " until frame " +
                                  std::to_string(holder->HeldUntil()));
        }
        // The earlier holder can be forgotten: this command starts after its hold, and so do all
        // later ones in frame order.
        holder = &command;
    }
}

bool Script::Quits() const {
    return std::any_of(_commands.begin(), _commands.end(), [](const ScriptCommand& command) {
        return command.Type == ScriptCommand::Kind::Quit;
    });
}

bool Script::UsesAds() const {
    return std::any_of(_commands.begin(), _commands.end(),
                       [](const ScriptCommand& command) { return command.Type == ScriptCommand::Kind::Ads; });
}

} // namespace Platform
