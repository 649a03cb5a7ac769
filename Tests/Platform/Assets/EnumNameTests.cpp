/*
 * Checks that enum values are found by their exact names and that a list of names is worded as a
 * sentence, both from one constexpr table.
 */
#include "Platform/Assets/EnumName.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

enum class Shade { Light, Dark, Dusk };

constexpr EnumName<Shade> ShadeNames[] = {
    {"Light", Shade::Light}, {"Dark", Shade::Dark}, {"Dusk", Shade::Dusk}};

TEST(EnumName, LooksUpExactNamesOnly) {
    EXPECT_EQ(NamedValue<Shade>(ShadeNames, "Dusk"), Shade::Dusk);
    // Makes the lookup run at compile time, so NamedValue has to stay constexpr.
    static_assert(NamedValue<Shade>(ShadeNames, "Light") == Shade::Light);
    // Wrong case, nothing, a trailing space, and a word that merely begins with "Dark": each must
    // give an empty result.
    for (const char* other : {"dusk", "", "Dusk ", "Darker"}) {
        EXPECT_FALSE(NamedValue<Shade>(ShadeNames, other)) << other;
    }
}

TEST(EnumName, ListsChoicesAsASentence) {
    const std::span<const EnumName<Shade>> all(ShadeNames);
    EXPECT_EQ(NameChoices(all.first(1)), "\"Light\"");
    EXPECT_EQ(NameChoices(all.first(2)), "\"Light\" or \"Dark\"");
    EXPECT_EQ(NameChoices(all), "\"Light\", \"Dark\" or \"Dusk\"");
}

} // namespace
