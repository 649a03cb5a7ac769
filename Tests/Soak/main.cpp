// The soak: days of game time of the real main scene, headless, played at random through the
// pointer, checked every frame, and killed and started again now and then. See Supervisor.
#include "Tests/Soak/SoakOptions.h"
#include "Tests/Soak/Supervisor.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

namespace {

// Parse prints this after the reason for a refusal. The defaults stand here as plain text while
// Parse starts from a default SoakOptions, so a change in one place needs the same change in the
// other.
constexpr std::string_view Usage =
    "usage: grove_soak [--days D] [--seed N] [--kills N] [--warm-up-minutes M] [--data-dir DIR]\n"
    "  --days D             game time to play, in days (default 7)\n"
    "  --seed N             the seed of everything random (default: a random one, printed)\n"
    "  --kills N            runs killed with SIGKILL and started again (default 20)\n"
    "  --warm-up-minutes M  play of each run before its heap and descriptors are taken (default 10)\n"
    "  --data-dir DIR       the data folder, kept afterwards (default: a fresh one, removed when all held)\n";

// Exits with 2 on a command line it cannot read.
GroveSoak::SoakOptions Parse(int argc, char** argv) {
    GroveSoak::SoakOptions options;
    // Drawn before the arguments are read, so that a --seed on the command line replaces it.
    options.Seed = std::random_device{}();
    // Leaves through std::exit and so doesn't return: the code after each call counts on that, as
    // with argv[++i] below.
    const auto refuse = [](const std::string& why) {
        std::cerr << "grove_soak: " << why << "\n" << Usage;
        std::exit(2);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Each option takes a value, so this is asked before the name is looked at: a lone unknown
        // word is told that it needs a value.
        if (i + 1 >= argc) {
            refuse(std::string(name) + " needs a value");
        }
        // Steps onto the value, and the loop's own step then moves to the next name: in "--days 2
        // --kills 5" the names are read at 1 and 3.
        const std::string value = argv[++i];
        try {
            if (name == "--days") {
                options.Days = std::stod(value);
            } else if (name == "--seed") {
                options.Seed = std::stoull(value);
            } else if (name == "--kills") {
                options.Kills = std::stoi(value);
            } else if (name == "--warm-up-minutes") {
                options.WarmUpMinutes = std::stod(value);
            } else if (name == "--data-dir") {
                options.DataDir = value;
                // A folder named by the user is not main's to delete, even after a pass.
                options.KeepDataDir = true;
            } else {
                refuse("unknown option " + std::string(name));
            }
        } catch (const std::logic_error&) {
            // std::invalid_argument and std::out_of_range, which the std::sto functions throw,
            // both derive from std::logic_error, so a number too large ends here too.
            refuse("not a number for " + std::string(name) + ": " + value);
        }
    }
    // Written as a negation so that NaN, which std::stod accepts, is refused as well; Days <= 0
    // would let it through.
    if (!(options.Days > 0) || options.Kills < 0) {
        refuse("--days must be above 0 and --kills at least 0");
    }
    return options;
}

std::filesystem::path FreshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "grove-soak-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's, so it needs a writable buffer, and
    // pattern holds the real folder afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no temporary folder from " + pattern);
    }
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    GroveSoak::SoakOptions options = Parse(argc, argv);
    try {
        if (options.DataDir.empty()) {
            options.DataDir = FreshDataDir();
        }
        // Printed and flushed before the run, so that the seed needed to repeat it is known even
        // if the run never ends properly.
        std::cout << "grove_soak: --seed " << options.Seed << " --days " << options.Days << " --kills "
                  << options.Kills << ", data in " << options.DataDir.string() << std::endl;
        const auto started = std::chrono::steady_clock::now();
        const int code = GroveSoak::Supervisor(options).Run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::cout << "grove_soak: " << (code == 0 ? "passed" : "FAILED") << " in " << took.count() << " s"
                  << std::endl;
        // After a failure or an exception the folder stays, to be looked into.
        if (code == 0 && !options.KeepDataDir) {
            std::filesystem::remove_all(options.DataDir);
        }
        return code;
    } catch (const std::exception& error) {
        std::cerr << "grove_soak: " << error.what() << std::endl;
        return 1;
    }
}
