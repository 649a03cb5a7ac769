/*
 * Checks the table of language names and the test for language codes. A code without a name comes
 * back unchanged, and the match is case-sensitive, so "PT" stays "PT".
 */
#include "Platform/Device/LanguageNames.h"

#include <gtest/gtest.h>

namespace {

using Platform::LanguageNames;

TEST(LanguageNames, NamesEveryTwoLetterLanguageAndFallsBackToTheCode) {
    struct Case {
        const char* Code;
        const char* Name;
    };
    // Both ends of the sorted list, the middle, and codes the list does not hold.
    const Case cases[] = {
        {"aa", "Afar"},
        {"zu", "Zulu"},
        {"pt", "Portuguese"},
        {"ja", "Japanese"},
        {"nb", "Norwegian Bokmål"},
        {"iw", "Hebrew"},
        {"qq", "qq"},
        {"fil", "fil"},
        {"", ""},
        {"PT", "PT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(LanguageNames::NameOrCode(c.Code), c.Name);
    }
}

TEST(LanguageNames, LanguageCodesAreListedPairsOrThreeLetters) {
    for (const char* code : {"en", "pt", "zh", "aa", "zu", "fil", "haw", "yue"}) {
        EXPECT_TRUE(LanguageNames::IsLanguageCode(code)) << code;
    }
    // Two letters must be a listed pair, so "qq" fails, while a three-letter code such as "fil"
    // passes although NameOrCode has no name for it.
    for (const char* code : {"", "e", "qq", "xx", "e1", "EN", "fi1", "germ", "german", "e-n"}) {
        EXPECT_FALSE(LanguageNames::IsLanguageCode(code)) << code;
    }
}

} // namespace
