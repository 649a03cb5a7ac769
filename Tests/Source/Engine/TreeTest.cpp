/*
 * Checks that CreateRandomTree gives level 0 and uses the ticks as the name.
 */
#include "Source/Engine/Tree.h"

#include <gtest/gtest.h>

namespace {

TEST(TreeTest, RandomTreeIsALevelZeroTreeNamedByTheTicks) {
    const Tree tree = Tree::CreateRandomTree(638712345678901234);
    EXPECT_EQ(tree.Level(), 0);
    EXPECT_EQ(tree.Name(), "638712345678901234");
}

} // namespace
