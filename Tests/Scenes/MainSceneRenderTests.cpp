#include "Tests/Support/DrawnMainScene.h"
#include "Tests/Support/PictureComparison.h"

#include <gtest/gtest.h>

namespace GroveTests {
namespace {

// The window as a player sees the game: a saved board of young, middle and magical trees with a
// few empty slots, two seconds into the run.
TEST(MainSceneRender, ABoardOfTreesLooksAsItsPicture) {
    DrawnMainScene scene(
        {0, 1, 2, -1, 3, 5, 6, 7, 9, -1, 10, 11, 12, 13, 14, 15, 16, 17, -1, 19, 20, 21, 22, 24, 25});
    scene.Step(60);
    scene.Draw();
    EXPECT_TRUE(MatchesReference(scene.Window(), "MainSceneBoard"));
}

} // namespace
} // namespace GroveTests
