/*
 * Pins the exact text of the preference keys and the separator, including the spaces around its
 * colon.
 */
#include "Source/SC/C.h"

#include <gtest/gtest.h>

namespace {

TEST(CTest, PreferenceKeysAndSeparator) {
    EXPECT_EQ(C::KeyPD, "PlayerData_01");
    EXPECT_EQ(C::TutorialShown, "TutShown12345");
    EXPECT_EQ(C::KeyNumTimesPlayed, "NumTimesPlayed");
    EXPECT_EQ(C::KeyLastUnlockedTree, "LastUnlockedTree_0");
    EXPECT_EQ(C::Sep, " : ");
}

} // namespace
