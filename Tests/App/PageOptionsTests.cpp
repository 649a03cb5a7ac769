/*
 * Checks that options read from a page address's query agree with the ones the command line reads.
 * PageOptions::FromQuery turns the query into values or into one refusal, and CommandLineRefusal
 * runs the same text through ParseOptions so that the two answers can be compared. One table pairs
 * each address parameter with its command-line option and demands the same reason from both. A
 * second table covers refusals that belong to the address alone, where the offending value must
 * not be echoed. The last test takes the seed through ParseOptions directly, at the limits of its
 * 32 bits.
 */
#include "App/Options.h"
#include "App/PageOptions.h"

#include "Platform/Core/Clock.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// What the command line says when it refuses these arguments.
std::string CommandLineRefusal(std::vector<std::string> arguments) {
    // The first element stands where a program's own name goes, so the arguments under test start
    // at index 1. It must go in before the pointers below are taken, because an insertion can move
    // the strings.
    arguments.insert(arguments.begin(), "grove");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // argv borrows each string's buffer, so the arguments must stay alive and unchanged until
        // ParseOptions returns.
        argv.push_back(argument.data());
    }
    Options options;
    std::ostringstream out;
    std::ostringstream err;
    const std::optional<int> code =
        ParseOptions(static_cast<int>(argv.size()), argv.data(), options, out, err);
    // An empty result covers both a parse that asked for no exit and one that ended with code 0.
    // Only a nonzero code yields the error text, so callers can compare with "" to mean accepted.
    return code && *code != 0 ? err.str() : std::string();
}

TEST(PageOptions, AnAddressSetsEachOptionAsTheCommandLineReadsIt) {
    // The escapes must be undone before the values are read: %5F becomes the underscore of pt_BR
    // and %3A the colons of the time. The seed 007 must come out as 7, its leading zeros ignored.
    const PageOptions options =
        PageOptions::FromQuery("?lang=pt%5FBR&seed=007&local-time=2026-06-01T12%3A00%3A00&ads=scripted");
    EXPECT_EQ(options.Refusal, "");
    EXPECT_EQ(options.Language, "pt_BR");
    EXPECT_EQ(options.Seed, 7u);
    // ASSERT rather than EXPECT: if the command line refuses this time, the test ends before the
    // next line dereferences the parsed one.
    ASSERT_EQ(CommandLineRefusal({"--local-time", "2026-06-01T12:00:00"}), "");
    EXPECT_EQ(options.LocalTimeTicks, *Platform::Clock::ParseLocalDateTime("2026-06-01T12:00:00"));
    EXPECT_EQ(options.Ads, Platform::Ads::AdsMode::Scripted);

    // Queries with no parameter in them, including empty pieces around an ampersand, are no error.
    // They leave the optional values unset and the ads mode at Local.
    for (const char* nothing : {"", "?", "?&", "&&"}) {
        const PageOptions none = PageOptions::FromQuery(nothing);
        EXPECT_EQ(none.Refusal, "") << nothing;
        EXPECT_FALSE(none.Language || none.Seed || none.LocalTimeTicks) << nothing;
        EXPECT_EQ(none.Ads, Platform::Ads::AdsMode::Local);
    }
    // The leading question mark may be missing. The value is 2^32 - 1, the largest seed accepted;
    // the table below refuses the next number up.
    EXPECT_EQ(PageOptions::FromQuery("seed=4294967295").Seed, 4294967295u);
}

// The address and the command line share their rules: a value that one refuses the other refuses,
// in the same words after the option's name.
TEST(PageOptions, AValueIsRefusedAsTheCommandLineRefusesIt) {
    const struct {
        const char* Parameter;
        const char* Option;
        const char* Value;
        const char* Reason;
    } cases[] = {
        {"lang", "--language", "xx", "not a language code: \"xx\""},
        {"lang", "--language", "german", "not a language code: \"german\""},
        {"lang", "--language", "", "not a language code: \"\""},
        {"seed", "--seed", "abc", "expected a whole number from 0 to 4294967295, not \"abc\""},
        {"seed", "--seed", "-5", "expected a whole number from 0 to 4294967295, not \"-5\""},
        {"seed", "--seed", "1.5", "expected a whole number"},
        {"seed", "--seed", "4294967296", "expected a whole number"},
        {"seed", "--seed", "0x10", "expected a whole number"},
        {"seed", "--seed", "", "expected a whole number"},
        {"local-time", "--local-time", "2026-02-30T00:00:00", "the date 2026-02-30 does not exist"},
        {"local-time", "--local-time", "2026-06-01 12:00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {"ads", "--ads", "remote", "takes local or scripted, not \"remote\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Parameter) + "=" + c.Value);
        const std::string value = c.Value;
        // Spaces and colons as a browser's address encodes them.
        std::string encoded;
        for (const char ch : value) {
            // Only the two characters the table needs are encoded: 2026-02-30T00:00:00 is sent as
            // 2026-02-30T00%3A00%3A00. A value with a plus, a percent sign or an ampersand would
            // need its own escape here.
            encoded += ch == ' ' ? std::string("+") : ch == ':' ? std::string("%3A") : std::string(1, ch);
        }
        const PageOptions page = PageOptions::FromQuery("?" + std::string(c.Parameter) + "=" + encoded);
        EXPECT_EQ(page.RefusedParameter, c.Parameter);
        // rfind with position 0 can match only at the start, so this is a prefix test. That lets a
        // row give just the beginning of a reason, as the 1.5 row does.
        EXPECT_EQ(page.Refusal.rfind(std::string(c.Parameter) + ": " + c.Reason, 0), 0u) << page.Refusal;
        // Skips the parameter's name and the colon and space after it: for seed the reason starts
        // at index 6. The whole reason is compared from here on, even where the table gives only
        // its start.
        const std::string reason = page.Refusal.substr(std::string(c.Parameter).size() + 2);
        const std::string commandLine = CommandLineRefusal({c.Option, value});
        // A search, not an equality, because the command line's message may carry its own option
        // name and other text around the shared reason.
        EXPECT_NE(commandLine.find(reason), std::string::npos) << commandLine;
    }
}

// Parameter names are case-sensitive, so Lang is as unknown as colour. A valid parameter earlier
// in the query does not save a later bad one, and a repeat is refused even though both seeds are
// valid by themselves.
TEST(PageOptions, AnUnknownRepeatedOrSecretParameterIsRefusedWithoutItsValue) {
    const struct {
        const char* Query;
        const char* Refusal;
    } cases[] = {
        {"?lang=de&colour=blue",
         "colour: unknown parameter (the address takes lang, seed, local-time and ads)"},
        {"?ad-key=S3CRET-KEY", "ad-key: the ad key is never read from the address"},
        {"?seed=1&seed=2", "seed: given more than once"},
        {"?Lang=de", "Lang: unknown parameter (the address takes lang, seed, local-time and ads)"},
        // The first refusal is the one told, as on the command line.
        {"?seed=x&lang=xx", "seed: expected a whole number from 0 to 4294967295, not \"x\""},
    };
    for (const auto& c : cases) {
        const PageOptions page = PageOptions::FromQuery(c.Query);
        EXPECT_EQ(page.Refusal, c.Refusal) << c.Query;
        // Run on every row, these keep the rule about hidden values in force even if someone edits
        // the expected texts above.
        EXPECT_EQ(page.Refusal.find("S3CRET"), std::string::npos);
        EXPECT_EQ(page.Refusal.find("blue"), std::string::npos);
    }
}

TEST(Options, ASeedIsAWholeDecimalNumberOfThirtyTwoBits) {
    // Returns the seed that the parse left in the options, or nullopt when the text was refused.
    // It also checks the exit code, so a refusal for some other cause than the value fails the
    // test.
    const auto seedOf = [](std::string text) -> std::optional<std::uint32_t> {
        std::vector<std::string> arguments = {"grove", "--headless", "--frames",
                                              "1",     "--seed",     std::move(text)};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        Options options;
        std::ostringstream out;
        std::ostringstream err;
        const std::optional<int> code =
            ParseOptions(static_cast<int>(argv.size()), argv.data(), options, out, err);
        // A value of the wrong kind keeps CLI11's code for one.
        EXPECT_TRUE(!code || *code == 104) << err.str();
        return options.Seed;
    };
    EXPECT_EQ(seedOf("0"), 0u);
    EXPECT_EQ(seedOf("4294967295"), 4294967295u);
    // Decimal, never octal.
    EXPECT_EQ(seedOf("010"), 10u);
    // One past the 32-bit maximum must be refused, not wrapped round to 0. A sign is refused too,
    // even a plus before a number that would fit.
    EXPECT_EQ(seedOf("4294967296"), std::nullopt);
    EXPECT_EQ(seedOf("+7"), std::nullopt);
}

} // namespace
