// The command line: the input's bytes split at NUL into the arguments after "grove". Parsing only
// looks at the file system (folders that must exist, a script to read); it never writes.
#include "App/Options.h"
#include "Fuzz/Support/FuzzCheck.h"
#include "Fuzz/Support/QuietLog.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The bytes a, NUL, b give grove, a, b. The last piece is added even when empty, so an input of no
// bytes gives one empty argument after grove.
std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"grove"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next
            // argument.
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    arguments.push_back(std::move(current));
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments = Arguments(data, size);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // The pointers lead into the strings of arguments, which must stay unchanged until parsing
        // is over.
        argv.push_back(argument.data());
    }
    // As in main, a null follows the last argument and is not counted in the size passed.
    argv.push_back(nullptr);
    Options options;
    std::ostringstream out;
    std::ostringstream err;
    const std::optional<int> exit = ParseOptions(static_cast<int>(arguments.size()), argv.data(), options,
                                                 out, err, Platform::Environment::Fixed({}));
    if (exit) {
        // A value means that the program would stop here; any code but 0 must have put a reason on
        // err.
        Fuzz::Check(*exit == 0 || !err.str().empty(), "a refusal without a message");
        return 0;
    }
    Fuzz::Check(!RefusalOf(options).has_value(), "accepted options that do not make a run");
    Fuzz::Check(options.Frames >= 0 && options.Frames <= Options::MaxFrames, "a frame count out of range");
    return 0;
}
