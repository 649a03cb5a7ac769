/*
 * Feeds made-up command lines to the option parsers and checks the exit code, the values read and
 * the text printed, without starting a run. Small helpers put the program's name in front, build
 * an argv, and gather results and output in one Parsed; one of them also fixes the environment, so
 * that a variable of the machine cannot change a result. The accepting tests look for no exit
 * code, since a present one means that the program should end. The refusing tests are mostly
 * tables of lines with the message each must print. Files that a case needs are written to a
 * temporary folder before the parse, because parsing already looks at paths and reads scripts.
 */
#include "App/Options.h"

#include "Platform/Core/Clock.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One command line parsed as main() parses it, with what it printed.
struct Parsed {
    // Empty when the line is accepted and the run may go on. A present 0 is not the same: --help
    // gives 0 and still ends the program, so tests compare with std::nullopt or test for presence.
    std::optional<int> ExitCode;
    // Filled in by the parser through a reference. After a refusal the tests look at the exit code
    // and the error text, and for a simulation also check that Simulate stayed unset.
    Options Values;
    // The help text arrives here, while refusals go to Err.
    std::string Out;
    std::string Err;
};

// `arguments` after the program's name, read by `parse` (ParseOptions or ParseSimulateOptions).
template <typename Parser>
Parsed ParseLine(std::vector<std::string> arguments, Parser parse) {
    // These pointers lead into the strings of `arguments`, which is taken by value so that the
    // characters are writable and outlive the parse. Unlike main's argv there is no closing null
    // pointer, so a parser has to go by the count.
    std::vector<char*> argv;
    // By reference: a copy made in the loop would die at the end of each pass and leave its
    // pointer dangling.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    Parsed parsed;
    std::ostringstream out;
    std::ostringstream err;
    parsed.ExitCode = parse(static_cast<int>(argv.size()), argv.data(), parsed.Values, out, err);
    parsed.Out = out.str();
    parsed.Err = err.str();
    return parsed;
}

// For tests that do not depend on an environment variable; those that do use ParseWith.
Parsed Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "grove");
    // ParseOptions can also be called with an environment as a sixth argument. The lambda settles
    // on the five-argument call, which the bare function name could not do as a template argument.
    return ParseLine(std::move(arguments),
                     [](int argc, char** argv, Options& options, std::ostream& out, std::ostream& err) {
                         return ParseOptions(argc, argv, options, out, err);
                     });
}

// CLI11's code for a value that an option's own check refuses.
constexpr int ValueRefused = 105;

// The key ends at the first equals sign, so "A=x=y" is key A with text "x=y", and "B=" is a key
// with an empty text. The integers are the two ends of the 32-bit range.
TEST(Options, PrefsAreReadInOrderWithEmptyTextsAndSignedIntegers) {
    const Parsed parsed = Parse({"--headless", "--frames", "5", "--pref", "A=x=y", "--pref",
                                 "B=", "--pref-int", "C=-2147483648", "--pref-int", "D=2147483647"});
    // Stops the test here on a refusal, with the parser's message, as the values below would then
    // mean nothing.
    ASSERT_EQ(parsed.ExitCode, std::nullopt) << parsed.Err;
    using TextPrefs = std::vector<std::pair<std::string, std::string>>;
    using IntPrefs = std::vector<std::pair<std::string, int>>;
    // The outer parentheses keep the macro from taking the commas inside the braces as separators
    // between its own arguments.
    EXPECT_EQ(parsed.Values.TextPrefs, (TextPrefs{{"A", "x=y"}, {"B", ""}}));
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    EXPECT_EQ(parsed.Values.IntPrefs, (IntPrefs{{"C", -2147483647 - 1}, {"D", 2147483647}}));
}

TEST(Options, AnyLanguageCodeIsTaken) {
    // Covers two and three letters, either separator before the region, capitals, a modifier after
    // @ and an encoding after the dot.
    for (const char* language : {"en", "pt", "pt_BR", "pt-BR", "DE", "fil", "sr_RS@latin", "de_DE.UTF-8"}) {
        const Parsed parsed = Parse({"--headless", "--frames", "1", "--language", language});
        EXPECT_EQ(parsed.ExitCode, std::nullopt) << language << ": " << parsed.Err;
        // The code is kept as typed: "DE" stays in capitals and "pt-BR" keeps its hyphen, so
        // whoever reads the option has to cope with each form.
        EXPECT_EQ(parsed.Values.Language, language);
    }
}

// Two codes are told apart. ValueRefused is for one option's value failing its own check;
// RefusedOptionsExitCode is for values that pass alone but make no valid run together.
TEST(Options, RefusalsNameTheFaultAndEndWithTheirCode) {
    struct Case {
        std::vector<std::string> Arguments;
        int ExitCode;
        // Looked for as a part of the error output, so a row may give just the beginning of a long
        // message.
        std::string Message;
    };
    const std::string headless = "grove: a headless run needs --frames N (N >= 1) or a --script that quits\n";
    // A file where a folder is needed, and a folder where a file is.
    const Platform::TempFolder scratch;
    // An empty file is enough, since what matters is that it is a file and not a folder.
    scratch.Write("plain", "");
    const std::string plain = (scratch / "plain").string();
    const std::string folder = scratch.Path().string();
    // The frame rows show both codes: "--frames 0" lies within the option's own range of 0 to
    // 2147483647, so it is refused later, as a headless run without an end, while "--frames -3"
    // already fails the range check. The dump into folder/data with --data-dir folder/other shows
    // that a missing folder is excused for the run's own data folder and for no other.
    const Case cases[] = {
        {{"--headless"}, RefusedOptionsExitCode, headless},
        {{"--headless", "--frames", "0"}, RefusedOptionsExitCode, headless},
        {{"--headless", "--frames", "-3"},
         ValueRefused,
         "--frames: expected a whole number of frames from 0 to 2147483647"},
        {{"--headless", "--frames", "abc"}, ValueRefused, "--frames: expected a whole number of frames"},
        {{"--language", "german"}, ValueRefused, "--language: not a language code: \"german\""},
        {{"--language", ""}, ValueRefused, "--language: not a language code: \"\""},
        {{"--language", "e1"}, ValueRefused, "--language: not a language code: \"e1\""},
        {{"--language", "C"}, ValueRefused, "--language: not a language code: \"C\""},
        {{"--language", "zz_ZZ"}, ValueRefused, "--language: not a language code: \"zz_ZZ\""},
        {{"--pref", "NoValue"}, ValueRefused, "--pref: expected KEY=TEXT"},
        {{"--pref", "=x"}, ValueRefused, "--pref: expected KEY=TEXT"},
        {{"--pref-int", "K=1.5"}, ValueRefused, "--pref-int: expected KEY=N with a 32-bit integer N"},
        {{"--pref-int", "K=-2147483649"}, ValueRefused, "--pref-int: expected KEY=N with a 32-bit integer N"},
        {{"--pref-int", "K="}, ValueRefused, "--pref-int: expected KEY=N with a 32-bit integer N"},
        {{"--device-model", ""}, ValueRefused, "--device-model: may not be empty"},
        {{"--data-dir", ""}, ValueRefused, "--data-dir: may not be empty"},
        {{"--screenshot", "shot.jpg"}, ValueRefused, "--screenshot: expected a file name ending in .png"},
        {{"--screenshot", "shot"}, ValueRefused, "--screenshot: expected a file name ending in .png"},
        {{"--screenshot", "/no/such/folder/shot.png"},
         ValueRefused,
         "--screenshot: the folder /no/such/folder does not exist"},
        {{"--screenshot", "/tmp"}, ValueRefused, "--screenshot: expected a file name ending in .png"},
        {{"--screenshot", plain + "/shot.png"},
         ValueRefused,
         "--screenshot: the folder " + plain + " is a file, not a folder"},
        // The dump is checked as the picture is, before a whole run plays to find out.
        {{"--headless", "--frames", "1", "--dump-state", "/no/such/folder/state.json"},
         ValueRefused,
         "--dump-state: the folder /no/such/folder does not exist"},
        {{"--headless", "--frames", "1", "--dump-state", plain + "/state.json"},
         ValueRefused,
         "--dump-state: the folder " + plain + " is a file, not a folder"},
        {{"--headless", "--frames", "1", "--dump-state", folder},
         ValueRefused,
         "--dump-state: " + folder + " is a folder"},
        {{"--headless", "--frames", "1", "--dump-state", ""}, ValueRefused, "--dump-state: may not be empty"},
        {{"--headless", "--frames", "1", "--dump-state", folder + "/data/state.json", "--data-dir",
          folder + "/other"},
         ValueRefused,
         "--dump-state: the folder " + folder + "/data does not exist"},
        // A date-time of the right form that names no moment says which part is wrong.
        {{"--local-time", "2026-02-30T00:00:00"},
         ValueRefused,
         "--local-time: the date 2026-02-30 does not exist"},
        {{"--local-time", "2025-02-29T12:00:00"},
         ValueRefused,
         "--local-time: the date 2025-02-29 does not exist"},
        {{"--local-time", "0000-01-01T00:00:00"},
         ValueRefused,
         "--local-time: the date 0000-01-01 does not exist"},
        {{"--local-time", "2026-01-01T24:00:00"},
         ValueRefused,
         "--local-time: the time 24:00:00 does not exist"},
        {{"--local-time", "2026-02-30 00:00:00"}, ValueRefused, "--local-time: expected YYYY-MM-DDTHH:MM:SS"},
        {{"--local-time", "2026-2-3T00:00:00"}, ValueRefused, "--local-time: expected YYYY-MM-DDTHH:MM:SS"},
        {{"--window-size", "540"}, ValueRefused, "--window-size: expected WIDTHxHEIGHT in points"},
        {{"--window-size", "0x960"}, ValueRefused, "--window-size: expected WIDTHxHEIGHT in points"},
        {{"--window-size", "540x16385"}, ValueRefused, "--window-size: expected WIDTHxHEIGHT in points"},
        {{"--window-size", "540x-960"}, ValueRefused, "--window-size: expected WIDTHxHEIGHT in points"},
        {{"--headless", "--frames", "1", "--window-size", "540x960"},
         RefusedOptionsExitCode,
         "grove: --window-size needs the window (a run without --headless)\n"},
    };
    for (const Case& c : cases) {
        // A copy, because the row is const and the line gets two more arguments.
        std::vector<std::string> arguments = c.Arguments;
        // A refusal stops the whole line, however sound the rest of it is.
        arguments.insert(arguments.end(), {"--pref-int", "NumTimesPlayed=3"});
        const Parsed parsed = Parse(arguments);
        SCOPED_TRACE(c.Message);
        // EXPECT rather than ASSERT, so that one failing row does not hide those after it; the
        // trace above names the row by its message.
        EXPECT_EQ(parsed.ExitCode, c.ExitCode);
        EXPECT_NE(parsed.Err.find(c.Message), std::string::npos) << parsed.Err;
    }
}

// A dump goes into a folder that is there, or into the data folder that the run makes.
TEST(Options, ADumpIntoAnExistingFolderOrTheDataFolderIsTaken) {
    const Platform::TempFolder folder;
    // Neither "new" nor "data" below it exists yet. The parser has to accept the dump because it
    // lies in the data folder, not because it finds the folder on disk.
    const std::string data = (folder.Path() / "new" / "data").string();
    // The third line names the same data folder in another spelling, with a trailing slash on one
    // side and "/./" on the other, and gives the two options in the reverse order. Comparing the
    // texts as typed would refuse it.
    const std::vector<std::vector<std::string>> lines{
        {"--dump-state", (folder.Path() / "state.json").string()},
        {"--dump-state", data + "/state.json", "--data-dir", data},
        {"--data-dir", data + "/", "--dump-state", folder.Path().string() + "/new/./data/state.json"},
    };
    // Taken by value, since each line gets the headless arguments put in front.
    for (std::vector<std::string> arguments : lines) {
        arguments.insert(arguments.begin(), {"--headless", "--frames", "1"});
        const Parsed parsed = Parse(arguments);
        EXPECT_EQ(parsed.ExitCode, std::nullopt) << parsed.Err;
    }
    // "new" is the topmost folder that would have to be made, so its absence shows that "data" was
    // not made either.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "new")) << "the check makes nothing";
}

// The picture's name is checked, not its case; a bare name goes into the current folder.
TEST(Options, AScreenshotAndAWindowSizeAreTaken) {
    const Platform::TempFolder folder;
    // The bare name is wrapped in std::string because the elements of a braced list in a range-for
    // must share one type.
    for (const std::string& file : {(folder.Path() / "shot.png").string(),
                                    (folder.Path() / "Shot.PNG").string(), std::string("shot.png")}) {
        const Parsed parsed = Parse({"--screenshot", file, "--window-size", "1080x1920"});
        ASSERT_EQ(parsed.ExitCode, std::nullopt) << file << ": " << parsed.Err;
        // The path is kept as given: "shot.png" stays relative and is not turned into a full path.
        EXPECT_EQ(parsed.Values.Screenshot, std::filesystem::path(file));
        EXPECT_EQ(parsed.Values.WindowSize, (std::pair{1080, 1920}));
    }
}

// Calls RefusalOf directly, without a parse, so the texts lack the "grove: " in front and the line
// break that a printed refusal has. The steps build on one another: each changes the options left
// by the step before, until they are reset.
TEST(Options, HeadlessRunEndsByItselfOrIsRefused) {
    Options options;
    options.Headless = true;
    EXPECT_EQ(RefusalOf(options), "a headless run needs --frames N (N >= 1) or a --script that quits");
    // One frame is the smallest count that ends a headless run.
    options.Frames = 1;
    EXPECT_EQ(RefusalOf(options), std::nullopt);
    // A script ends the run only when it quits: without a quit it would leave it going for ever.
    options.Frames = 0;
    // With the frames back at 0, the script alone has to end the run, and this one just pauses.
    options.Script = Platform::Script::Parse("at 5 pause\n", "s");
    EXPECT_EQ(RefusalOf(options), "a headless run needs --frames N (N >= 1) or a --script that quits");
    options.Script = Platform::Script::Parse("at 5 pause\nat 9 quit\n", "s");
    EXPECT_EQ(RefusalOf(options), std::nullopt);
    // A window's run ends when the player closes it, and plays no script.
    options.Headless = false;
    // The script from the step above is still set, and that is what gets the window run refused.
    EXPECT_EQ(RefusalOf(options), "--script and --dump-state need --headless");
    // Clears the script; otherwise it would cause the same message and the dump would not be
    // tested by itself.
    options = Options{};
    options.DumpState = "state.json";
    EXPECT_EQ(RefusalOf(options), "--script and --dump-state need --headless");
    options = Options{};
    // Default options, a plain window run, need no frame count and no script.
    EXPECT_EQ(RefusalOf(options), std::nullopt);
}

TEST(Options, AScriptIsReadWhileParsingAndABadLineIsRefusedWithItsPlace) {
    const Platform::TempFolder folder;
    const std::string good = (folder.Path() / "good.script").string();
    const std::string bad = (folder.Path() / "bad.script").string();
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the parser opens the file.
    std::ofstream(good) << "at 2 pause\nat 3 quit\n";
    std::ofstream(bad) << "at 2 pause\nat 3 jump\n";

    // No --frames here: the quit at 3 is enough for the headless run to be accepted.
    const Parsed parsed = Parse({"--headless", "--script", good, "--dump-state", "out.json"});
    ASSERT_EQ(parsed.ExitCode, std::nullopt) << parsed.Err;
    // ASSERT, because the next line dereferences the script.
    ASSERT_TRUE(parsed.Values.Script);
    EXPECT_EQ(parsed.Values.Script->Commands().size(), 2u);
    EXPECT_EQ(parsed.Values.DumpState, std::filesystem::path("out.json"));

    // The frame count makes the rest of the line valid, which leaves the script as the one reason
    // for a refusal. The "2" in the expected message is the line of the script that holds "jump".
    const Parsed refused = Parse({"--headless", "--frames", "9", "--script", bad});
    EXPECT_EQ(refused.ExitCode, RefusedOptionsExitCode);
    EXPECT_EQ(refused.Err, "grove: " + bad + ":2: unknown command \"jump\"\n");
    const Parsed missing = Parse({"--headless", "--frames", "9", "--script", good + ".gone"});
    EXPECT_EQ(missing.ExitCode, RefusedOptionsExitCode);
    // A file that cannot be opened has no line to blame, so the place is the path alone. The
    // reason at the end is the operating system's own wording.
    EXPECT_EQ(missing.Err, "grove: " + good + ".gone: cannot be read: No such file or directory\n");
    // Refused without waiting: a FIFO would wait for a writer, /dev/zero would never end.
    const Parsed device = Parse({"--headless", "--script", "/dev/zero"});
    EXPECT_EQ(device.ExitCode, RefusedOptionsExitCode);
    EXPECT_EQ(device.Err, "grove: /dev/zero: is a device, not a regular file\n");
}

TEST(Options, HelpListsTheOptionsAndEndsWithZero) {
    const Parsed parsed = Parse({"--help"});
    // A present 0, not an empty code: the program ends successfully instead of going on to play.
    EXPECT_EQ(parsed.ExitCode, 0);
    for (const char* option :
         {"--headless", "--frames", "--data-dir", "--language", "--pref", "--pref-int", "--verbose"}) {
        EXPECT_NE(parsed.Out.find(option), std::string::npos) << option;
    }
}

} // namespace

namespace {

// Parses with `environment` in place of the process's variables, so a test gives the same result
// on any machine. A variable that is not in the table counts as unset.
Parsed ParseWith(std::vector<std::string> arguments, Platform::Environment::Table environment) {
    arguments.insert(arguments.begin(), "grove");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    Parsed parsed;
    std::ostringstream out;
    std::ostringstream err;
    // The environment is moved into the parser's source of variables and cannot be used here
    // afterwards.
    parsed.ExitCode = ParseOptions(static_cast<int>(argv.size()), argv.data(), parsed.Values, out, err,
                                   Platform::Environment::Fixed(std::move(environment)));
    parsed.Out = out.str();
    parsed.Err = err.str();
    return parsed;
}

TEST(Options, AdsAreLocalUnlessScriptedIsAskedFor) {
    EXPECT_EQ(ParseWith({"--headless", "--frames", "1"}, {}).Values.Ads, Platform::Ads::AdsMode::Local);
    const Parsed scripted = ParseWith({"--headless", "--frames", "1", "--ads", "scripted"}, {});
    ASSERT_EQ(scripted.ExitCode, std::nullopt) << scripted.Err;
    EXPECT_EQ(scripted.Values.Ads, Platform::Ads::AdsMode::Scripted);
    EXPECT_EQ(ParseWith({"--headless", "--frames", "1", "--ads", "local"}, {}).Values.Ads,
              Platform::Ads::AdsMode::Local);
}

// The match is exact: a capital letter, an empty text or a trailing space is enough for a refusal.
// The code is the one for refused options, not the one for a value failing an option's check.
TEST(Options, AnAdsValueOtherThanLocalOrScriptedIsRefused) {
    for (const char* value : {"", "Local", "none", "scripted "}) {
        const Parsed parsed = ParseWith({"--headless", "--frames", "1", "--ads", value}, {});
        EXPECT_EQ(parsed.ExitCode, RefusedOptionsExitCode) << value;
        // Compares the whole output, and the quotes around the value make the trailing space of
        // "scripted " visible.
        EXPECT_EQ(parsed.Err, "grove: --ads takes local or scripted, not \"" + std::string(value) + "\"\n");
    }
}

TEST(Options, TheAdKeyComesFromTheOptionBeforeTheEnvironment) {
    // The two keys differ in their letter alone, so the result shows which source it came from.
    const std::string option(86, 'o');
    const std::string variable(86, 'v');
    EXPECT_EQ(ParseWith({"--headless", "--frames", "1"}, {}).Values.AdKey, "");
    EXPECT_EQ(ParseWith({"--headless", "--frames", "1"}, {{"GROVE_AD_KEY", variable}}).Values.AdKey,
              variable);
    // Both sources are set here, and the option wins over the variable.
    EXPECT_EQ(ParseWith({"--headless", "--frames", "1", "--ad-key", option}, {{"GROVE_AD_KEY", variable}})
                  .Values.AdKey,
              option);
    // Malformed keys are the network's to refuse: the run goes on without it.
    const Parsed malformed = ParseWith({"--headless", "--frames", "1", "--ad-key", "short"}, {});
    EXPECT_EQ(malformed.ExitCode, std::nullopt);
    EXPECT_EQ(malformed.Values.AdKey, "short");
}

TEST(Options, AScriptWithAdsCommandsNeedsTheScriptedNetworks) {
    const Platform::TempFolder folder;
    // The quit makes the script a valid headless run, so the ads command is what decides between
    // refusal and acceptance below.
    const std::filesystem::path script = folder.Write("ads.script", "at 1 ads primary ready on\nat 2 quit\n");
    // Without --ads the networks are local, which is what the ads command conflicts with.
    const Parsed local = ParseWith({"--headless", "--script", script.string()}, {});
    EXPECT_EQ(local.ExitCode, RefusedOptionsExitCode);
    EXPECT_EQ(local.Err, "grove: the script's ads commands need --ads scripted\n");
    const Parsed scripted = ParseWith({"--headless", "--script", script.string(), "--ads", "scripted"}, {});
    EXPECT_EQ(scripted.ExitCode, std::nullopt) << scripted.Err;
}

} // namespace

namespace {

// An output that would replace the save, its log or its lock is refused before anything runs:
// --dump-state and --screenshot with the options' code for a refused value, a script's dump with
// the script's place. The run's data folder (--data-dir) and the player's own (from XDG_DATA_HOME)
// are both kept.
TEST(Options, AnOutputOverTheDataFoldersOwnFilesIsRefused) {
    const Platform::TempFolder folder;
    const std::string data = (folder / "data").string();
    // Stands for the run's own save; its text is read back at the end to show that parsing left it
    // alone.
    folder.Write("data/prefs.sqlite3", "the save");
    folder.Write("xdg/grove/prefs.sqlite3", "the player's save");
    // The link's name ends in .png, so it passes the check of the name and can be refused only for
    // the file it leads to. The other link does the same for the player's save.
    std::filesystem::create_symlink(folder / "data" / "prefs.sqlite3", folder / "shot.png");
    std::filesystem::create_symlink(folder / "xdg" / "grove" / "prefs.sqlite3", folder / "player.png");
    const std::filesystem::path script = folder.Write(
        "dumps.script", "at 1 dump out.json\nat 2 dump " + data + "/../data/grove.lock\nat 3 quit\n");
    const std::string own = " is one of the data folder's own files";
    struct Case {
        std::vector<std::string> Arguments;
        int ExitCode;
        std::string Message;
    };
    // "GROVE.2.LOG" is refused although no such file exists and its letters are capitals: the
    // folder's own names are protected before they are there, and whatever their case.
    const Case cases[] = {
        {{"--headless", "--frames", "1", "--data-dir", data, "--dump-state", data + "/prefs.sqlite3"},
         ValueRefused,
         "--dump-state: " + data + "/prefs.sqlite3" + own},
        {{"--headless", "--frames", "1", "--data-dir", data + "/", "--dump-state", data + "/GROVE.2.LOG"},
         ValueRefused,
         "--dump-state: " + data + "/GROVE.2.LOG" + own},
        {{"--headless", "--frames", "1", "--data-dir", data, "--screenshot", (folder / "shot.png").string()},
         ValueRefused,
         "--screenshot: " + (folder / "shot.png").string() + ", a link to " + data + "/prefs.sqlite3," + own},
        {{"--screenshot", (folder / "player.png").string()}, ValueRefused, "--screenshot: "},
        // In a data folder of its own, a run still leaves the player's save alone.
        {{"--headless", "--frames", "1", "--screenshot", (folder / "player.png").string()},
         ValueRefused,
         "--screenshot: "},
        {{"--headless", "--data-dir", data, "--script", script.string()},
         RefusedOptionsExitCode,
         "grove: " + script.string() + ":2: dump: " + data + "/../data/grove.lock" + own},
    };
    for (const Case& c : cases) {
        // Puts the player's data folder at xdg/grove in the temporary folder, so the test does not
        // touch the save of whoever runs it.
        const Parsed parsed = ParseWith(c.Arguments, {{"XDG_DATA_HOME", (folder / "xdg").string()}});
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(parsed.ExitCode, c.ExitCode);
        EXPECT_NE(parsed.Err.find(c.Message), std::string::npos) << parsed.Err;
        // Two rows give just "--screenshot: " as their message, which other refusals share; this
        // makes sure that the reason is the protected file.
        EXPECT_NE(parsed.Err.find(own), std::string::npos) << parsed.Err;
    }
    EXPECT_EQ(folder.Read("data/prefs.sqlite3"), "the save");
}

} // namespace

namespace {

// The word "simulate" stands right after the program's name, and the simulation's options follow
// it. ParseSimulateOptions takes the five arguments that ParseLine passes, so it needs no lambda.
Parsed ParseSimulate(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"grove", "simulate"});
    return ParseLine(std::move(arguments), ParseSimulateOptions);
}

TEST(SimulateOptions, AFullLineMakesAHeadlessRunFromAFixedStart) {
    const Parsed parsed = ParseSimulate(
        {"--bot", "casual", "--hours", "1.5", "--seed", "9", "--out", "run", "--sessions", "3:10"});
    // Tests that there is no code at all, not that the code is zero.
    ASSERT_FALSE(parsed.ExitCode) << parsed.Err;
    ASSERT_TRUE(parsed.Values.Simulate);
    // The line has no --headless: asking for a simulation sets it.
    EXPECT_TRUE(parsed.Values.Headless);
    EXPECT_EQ(parsed.Values.Seed, 9u);
    // No start was given, so the local time is the fixed default and not the clock's, and runs
    // made on different days begin at the same moment.
    EXPECT_EQ(parsed.Values.LocalTimeTicks,
              Platform::Clock::ParseLocalDateTime(SimulateOptions::DefaultStart));
    EXPECT_EQ(parsed.Values.Simulate->Player, SimulateOptions::Bot::Casual);
    EXPECT_DOUBLE_EQ(parsed.Values.Simulate->Hours, 1.5);
    // "3:10" reads as sessions, then minutes: 3 sessions of 10 minutes each.
    EXPECT_EQ(parsed.Values.Simulate->Sessions, (std::pair{3, 10}));
    EXPECT_FALSE(parsed.Values.Simulate->Quiet);
    // Its save is the run's own, never the player's.
    EXPECT_EQ(parsed.Values.DataDir, std::filesystem::path("run") / "save");
}

// Each refusal names what was wrong, so that a designer sees which limit a line broke.
TEST(SimulateOptions, RefusalsEndBeforeAnythingRunsAndSayWhy) {
    const Platform::TempFolder folder;
    // A file in the middle of the last row's output path, where a folder would have to be.
    folder.Write("afile", "x");
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    const std::string out = (folder / "run").string();
    // In the "2:720" row each number is fine alone, but 2 x 720 is 1440 minutes, a whole day, so
    // nothing is left between the sessions.
    const std::vector<Case> refused{
        {{"--bot", "lazy", "--hours", "1", "--out", out}, "expected idle, casual or greedy, not \"lazy\""},
        {{"--bot", "idle", "--hours", "0", "--out", out}, "expected game hours above 0"},
        {{"--bot", "idle", "--hours", "-2", "--out", out}, "expected game hours above 0"},
        {{"--bot", "idle", "--hours", "9000", "--out", out}, "at most 8784"},
        {{"--bot", "idle", "--out", out}, "--hours is required"},
        {{"--bot", "idle", "--hours", "1", "--out", out, "--sessions", "3"},
         "in whole numbers, such as 3:10"},
        {{"--bot", "idle", "--hours", "1", "--out", out, "--sessions", "2:720"},
         "2 sessions of 720 minutes leave no time away"},
        {{"--bot", "idle", "--hours", "1", "--out", out, "--sessions", "0:10"}, "at least one session"},
        {{"--bot", "idle", "--hours", "1", "--out", (folder / "afile" / "run").string()},
         "afile is no folder"}};
    for (const Case& c : refused) {
        std::vector<std::string> arguments = c.Arguments;
        // Each line gets a valid seed, so that a missing one cannot be the reason for its refusal.
        arguments.insert(arguments.end(), {"--seed", "1"});
        const Parsed parsed = ParseSimulate(arguments);
        SCOPED_TRACE(c.Message);
        // Any code but 0 will do, as the message tells the refusals apart. Presence is tested
        // first because an empty code must not be dereferenced.
        EXPECT_TRUE(parsed.ExitCode && *parsed.ExitCode != 0);
        EXPECT_NE(parsed.Err.find(c.Message), std::string::npos) << parsed.Err;
        // A refused line leaves no half-read simulation behind that a caller could start.
        EXPECT_FALSE(parsed.Values.Simulate);
    }
    // Most rows name this folder as their output, so its absence shows that they were refused
    // before anything was written.
    EXPECT_FALSE(std::filesystem::exists(folder / "run"));
}

} // namespace
