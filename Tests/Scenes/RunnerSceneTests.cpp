/*
 * Runs the whole application without a window and checks where it keeps the player's preferences
 * and what it leaves in the log, the state dump and the options. Each test redirects the home
 * folders, starts a log capture and only then calls ::Run, because both must be in place while the
 * run picks its folder. When no data folder is given, the chosen one can be learned only from the
 * log, so the tests cut its path out of the captured line and reopen the store there.
 */
#include "App/Options.h"
#include "App/Runner.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/SC/C.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Platform::LogCapture;
using Platform::TempFolder;

// The trailing space matters: whatever follows this prefix in a log line is taken as the start of
// the path.
constexpr std::string_view FreshFolderLine = "A headless run without --data-dir saves into the fresh folder ";

// Points the player's data folder ($XDG_DATA_HOME, else ~/.local/share) into a test folder for as
// long as it lives.
class PlayersHome {
public:
    explicit PlayersHome(const std::filesystem::path& folder) {
        Set("HOME", folder / "home");
        Set("XDG_DATA_HOME", folder / "xdg");
    }
    ~PlayersHome() {
        Restore("HOME", _home);
        Restore("XDG_DATA_HOME", _xdg);
    }
    // A copy would put the environment back twice, the first time while the other object still
    // counts on the redirection.
    PlayersHome(const PlayersHome&) = delete;
    PlayersHome& operator=(const PlayersHome&) = delete;

private:
    // Copies the old value before setenv, which may invalidate the pointer getenv returned. A
    // variable that was not set is remembered as nullopt, which keeps it apart from one set to an
    // empty text.
    void Set(const char* name, const std::filesystem::path& value) {
        const char* before = std::getenv(name);
        (name == std::string_view("HOME") ? _home : _xdg) =
            before != nullptr ? std::optional<std::string>(before) : std::nullopt;
        std::filesystem::create_directories(value);
        setenv(name, value.c_str(), 1);
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> _home;
    std::optional<std::string> _xdg;
};

// Leaves DataDir unset, which is what makes a run choose a fresh folder; tests that want a known
// place set it themselves.
Options HeadlessRun() {
    Options options;
    options.Headless = true;
    options.Frames = 3;
    options.Seed = 7;
    options.AssetsDir = GROVE_ASSETS;
    return options;
}

// Returns the path from the first matching line, so a log that spans two runs must be cleared
// between them. If the closing words are missing, find gives npos and the rest of the line is
// returned whole.
std::optional<std::filesystem::path> FreshFolderIn(const LogCapture& log) {
    for (const auto& entry : log.Entries()) {
        if (entry.Text.starts_with(FreshFolderLine)) {
            std::string rest = entry.Text.substr(FreshFolderLine.size());
            return rest.substr(0, rest.find(", not the player's"));
        }
    }
    return std::nullopt;
}

// A recursive iterator equals the end iterator only if the folder holds nothing, not even an empty
// subfolder. The folder must exist, or the constructor throws; PlayersHome has created both.
bool IsEmpty(const std::filesystem::path& folder) {
    return std::filesystem::recursive_directory_iterator(folder) ==
           std::filesystem::recursive_directory_iterator();
}

TEST(Runner, AHeadlessRunWithoutADataFolderSavesIntoAFreshOneAndNeverThePlayers) {
    const TempFolder folder;
    const PlayersHome home(folder.Path());
    LogCapture log;
    Options options = HeadlessRun();

    // The leading :: is needed: inside a test body, plain Run would find the member function of
    // testing::Test first.
    EXPECT_EQ(::Run(options), 0);

    const auto fresh = FreshFolderIn(log);
    ASSERT_TRUE(fresh) << "no log line names the fresh folder";
    EXPECT_EQ(log.CountText(std::string(FreshFolderLine) + fresh->string() + ", not the player's"), 1u);
    EXPECT_TRUE(Platform::PreferenceStore::Open(*fresh)->Has(C::KeyPD));
    EXPECT_TRUE(IsEmpty(folder / "home"));
    EXPECT_TRUE(IsEmpty(folder / "xdg"));
    std::filesystem::remove_all(*fresh);
}

TEST(Runner, TwoHeadlessRunsWithoutADataFolderShareNothing) {
    const TempFolder folder;
    const PlayersHome home(folder.Path());
    LogCapture log;
    Options firstRun = HeadlessRun();
    EXPECT_EQ(::Run(firstRun), 0);
    const auto first = FreshFolderIn(log);
    // Without this the second lookup would find the first run's line again and both paths would be
    // equal.
    log.Clear();
    Options secondRun = HeadlessRun();
    EXPECT_EQ(::Run(secondRun), 0);
    const auto second = FreshFolderIn(log);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    std::filesystem::remove_all(*first);
    std::filesystem::remove_all(*second);
}

TEST(Runner, AHeadlessRunWithADataFolderSavesThere) {
    const TempFolder folder;
    const PlayersHome home(folder.Path());
    LogCapture log;
    Options options = HeadlessRun();
    options.DataDir = folder / "data";

    EXPECT_EQ(::Run(options), 0);

    EXPECT_FALSE(FreshFolderIn(log));
    EXPECT_TRUE(Platform::PreferenceStore::Open(folder / "data")->Has(C::KeyPD));
    EXPECT_TRUE(IsEmpty(folder / "xdg"));
}

// Text from the command line need not be UTF-8; the dump shows it with its bad bytes replaced
// rather than fail at the end of the run.
TEST(Runner, ADumpOfAPrefThatIsNotUtf8IsWrittenWithItsBadBytesReplaced) {
    const TempFolder folder;
    const PlayersHome home(folder.Path());
    LogCapture log;
    Options options = HeadlessRun();
    options.DataDir = folder / "data";
    options.DumpState = folder / "state.json";
    // The byte ff never occurs in UTF-8, c3 is a lead byte with nothing after it, and e2 82 is a
    // three-byte character cut short by one. Each of the three becomes one replacement character,
    // in the key as well as in the values.
    options.TextPrefs = {{"X", "\xff"}, {"Name\xc3", "Ağaç \xe2\x82"}};

    EXPECT_EQ(::Run(options), 0);

    const nlohmann::json dump = nlohmann::json::parse(folder.Read("state.json"));
    // U+FFFD, the replacement character, in UTF-8.
    const std::string replacement = "\xef\xbf\xbd";
    EXPECT_EQ(dump["prefs"]["X"], replacement);
    EXPECT_EQ(dump["prefs"]["Name" + replacement], "Ağaç " + replacement);
    // The store keeps the bytes as they were given.
    EXPECT_EQ(Platform::PreferenceStore::Open(folder / "data")->GetString("X"), "\xff");
}

// The run moves the key on to the ad networks, which start with it; the options keep none.
TEST(Runner, TheAdKeyMovesOnToTheNetworksAndTheOptionsKeepNone) {
    const TempFolder folder;
    const PlayersHome home(folder.Path());
    LogCapture log;
    Options options = HeadlessRun();
    options.DataDir = folder / "data";
    options.AdKey = std::string(43, 'k') + std::string(43, '_');

    EXPECT_EQ(::Run(options), 0);

    // Run takes the options by reference and changes the caller's own object, so the emptied key
    // can be seen here.
    EXPECT_EQ(options.AdKey, "");
    EXPECT_EQ(log.CountText("The secondary ad network is initialised"), 1u);
}

} // namespace
