/*
 * Checks how a context's version text is read and whether it is accepted. Each table row pairs a
 * text with the version GlVersion::Parse should give and the words RequireGlEs3 should refuse it
 * with. One parameterised test runs both on the row, so a version can be read and still be
 * refused. A null text has its own test, because the rows' names are built by making a std::string
 * of the text.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Render/GlVersion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

namespace Platform {
namespace {

struct VersionCase {
    const char* Text;
    std::optional<GlVersion> Parsed;
    // Empty: taken; otherwise words of the refusal.
    std::string Refusal;
};

// googletest finds this by argument-dependent lookup and prints a failing row as its quoted text.
void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << '"' << c.Text << '"';
}

// "OpenGL_ES_3_2_Mesa_22_3_6": the version text's letters and digits, a '_' for each run of the rest.
std::string VersionCaseName(const ::testing::TestParamInfo<VersionCase>& info) {
    std::string name;
    // A run of other characters is only remembered here and becomes one '_' before the next letter
    // or digit, so a leading or trailing run leaves nothing: "4.6 (Core Profile)" gives
    // "4_6_Core_Profile".
    bool gap = false;
    for (const char c : std::string(info.param.Text)) {
        // std::isalnum is undefined for a negative char, hence the cast.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            gap = true;
            continue;
        }
        if (gap && !name.empty()) {
            name += '_';
        }
        gap = false;
        name += c;
    }
    // googletest refuses an empty test name, which the row with the empty text would otherwise
    // give.
    return name.empty() ? "NoText" : name;
}

class GlVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(GlVersionTest, ReadsTheVersionAndTakesOnlyGlEs3OrLater) {
    const VersionCase& row = GetParam();
    const std::optional<GlVersion> parsed = GlVersion::Parse(row.Text);
    // Ends the test on a mismatch, because row.Parsed is dereferenced below whenever parsed holds
    // a value.
    ASSERT_EQ(parsed.has_value(), row.Parsed.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->Es, row.Parsed->Es);
        EXPECT_EQ(parsed->Major, row.Parsed->Major);
        EXPECT_EQ(parsed->Minor, row.Parsed->Minor);
    }
    if (row.Refusal.empty()) {
        EXPECT_NO_THROW(RequireGlEs3(row.Text));
        return;
    }
    try {
        RequireGlEs3(row.Text);
        FAIL() << "took " << row.Text;
    } catch (const GameError& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith("OpenGL ES 3.0 is needed; "));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(row.Refusal));
    }
}

INSTANTIATE_TEST_SUITE_P(
    VersionTexts, GlVersionTest,
    ::testing::Values(
        VersionCase{"OpenGL ES 3.2 Mesa 22.3.6", GlVersion{true, 3, 2}, ""},
        VersionCase{"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", GlVersion{true, 3, 0}, ""},
        VersionCase{"OpenGL ES 3.1 V@415.0", GlVersion{true, 3, 1}, ""},
        VersionCase{"OpenGL ES 2.0 Mesa 22.3.6", GlVersion{true, 2, 0},
                    "this context offers OpenGL ES 2.0 (\"OpenGL ES 2.0 Mesa 22.3.6\")"},
        VersionCase{"OpenGL ES-CM 1.1 Mesa 22.3.6", GlVersion{true, 1, 1}, "offers OpenGL ES 1.1"},
        VersionCase{"4.6 (Core Profile) Mesa 22.3.6", GlVersion{false, 4, 6},
                    "offers desktop OpenGL 4.6 (\"4.6 (Core Profile) Mesa 22.3.6\"), not OpenGL ES"},
        VersionCase{"2.1 Mesa 22.3.6", GlVersion{false, 2, 1}, "desktop OpenGL 2.1"},
        VersionCase{"OpenGL ES", std::nullopt, "version \"OpenGL ES\" cannot be read"},
        VersionCase{"OpenGL ESX 3.0", std::nullopt, "cannot be read"},
        VersionCase{"WebGL 1.0", std::nullopt, "cannot be read"},
        VersionCase{"OpenGL ES 3", std::nullopt, "cannot be read"},
        VersionCase{"", std::nullopt, "no GL context is current"}),
    VersionCaseName);

TEST(GlVersion, NoVersionAtAllMeansNoContext) {
    EXPECT_THROW(RequireGlEs3(nullptr), GameError);
}

} // namespace
} // namespace Platform
