/*
 * Checks that the panels, buttons, toast and store rows wear the nine-slice sprites meant for
 * them, with the right borders. One started game with a toast on show is scanned once for its
 * images, and the later checks run over that list of paths and images. Fixed faces are found by
 * the end of their path, objects made from templates by their component, name or sprite. The
 * expected borders come from a single table keyed by sprite path.
 */
#include "Platform/Assets/Sprite.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Source/Misc/Info.h"
#include "Source/Single/InfoMessages.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Platform::Ui::Image;

// The nine-slice sprites of the interface with the borders their generator draws them for.
const std::map<std::string, glm::vec4> SlicedSprites{{"Sprites/Panel", glm::vec4(64)},
                                                     {"Sprites/RoundedButton", glm::vec4(48)},
                                                     {"Sprites/StoreRow", glm::vec4(20)}};

class InterfaceFacesSceneTest : public GameSceneTest {
protected:
    // One level-3 tree in slot 0, no gold and no time away.
    InterfaceFacesSceneTest() { SetEarlierRun(Record(Board({{0, 3}}), 0, 0)); }

    // Every image of the scene, shown or not, with its object's path (the store's rows share theirs).
    using Images = std::vector<std::pair<std::string, Image*>>;
    // The pointers stay the scene's own, so the list may be used only while the game lives and its
    // objects are not destroyed.
    static Images ImagesWithPaths(GameScene& game) {
        Images images;
        for (Image* image : game.Scene().FindObjectsOfType<Image>(true)) {
            images.emplace_back(image->GameObject().Path(), image);
        }
        return images;
    }

    // Matches whole object names, since the suffix must follow a slash: "StoreButton" does not
    // match a path ending in "/OldStoreButton". Returns null when nothing matches. A second match
    // records a test failure, and the last match is the one returned.
    static Image* EndingIn(const Images& images, const std::string& suffix) {
        Image* found = nullptr;
        for (const auto& [path, image] : images) {
            if (path.ends_with("/" + suffix)) {
                EXPECT_EQ(found, nullptr) << suffix << " names more than one image";
                found = image;
            }
        }
        return found;
    }
};

TEST_F(InterfaceFacesSceneTest, EveryPanelAndButtonIsARoundedSliceOfItsSprite) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    InfoMessages::Instance().ShowMessage("Hello");
    game.Step(1);
    const Images images = ImagesWithPaths(game);
    // Each suffix has to fit exactly one image. "CloseButton" alone would fit both the settings
    // panel's button and the card's, so those two carry their parent's name.
    const std::vector<std::pair<std::string, std::string>> faces{
        {"GoldPanel", "Sprites/Panel"},
        {"SettingsPanel/PanelFace", "Sprites/Panel"},
        {"StorePanel/StoreFace", "Sprites/Panel"},
        {"WatchAdForExraCoinsGo/RewardPanel", "Sprites/Panel"},
        {"DiscoverPanel/CardFace", "Sprites/Panel"},
        {"RainbowButton", "Sprites/RoundedButton"},
        {"StoreButton", "Sprites/RoundedButton"},
        {"FreeGoldButton", "Sprites/RoundedButton"},
        {"SettingsButton", "Sprites/RoundedButton"},
        {"MusicToggle", "Sprites/RoundedButton"},
        {"SoundToggle", "Sprites/RoundedButton"},
        {"ScreenshotButton", "Sprites/RoundedButton"},
        {"PanelFace/CloseButton", "Sprites/RoundedButton"},
        {"StoreCloseButton", "Sprites/RoundedButton"},
        {"ShowAdButton", "Sprites/RoundedButton"},
        {"NoThanksButton", "Sprites/RoundedButton"},
        {"CardFace/CloseButton", "Sprites/RoundedButton"}};
    for (const auto& [suffix, sprite] : faces) {
        const Image* image = EndingIn(images, suffix);
        ASSERT_NE(image, nullptr) << suffix;
        ASSERT_NE(image->Sprite(), nullptr) << suffix;
        EXPECT_EQ(image->Sprite()->Path(), sprite) << suffix;
    }
    // The toast and the store's rows and buy buttons, made by their code from templates.
    std::vector<Platform::GameObject*> made;
    for (Info* toast : game.Scene().FindObjectsOfType<Info>()) {
        made.push_back(&toast->GameObject());
    }
    // Only the toast asked for above. The count is checked here, before the store's objects join
    // the same list.
    ASSERT_EQ(made.size(), 1u);
    int rows = 0;
    for (const auto& [path, image] : images) {
        if (path.ends_with("/BuyButton") ||
            (image->Sprite() != nullptr && image->Sprite()->Path() == "Sprites/StoreRow")) {
            made.push_back(&image->GameObject());
            ++rows;
        }
    }
    // Each of the 25 store rows counts twice, once for its row image and once for its buy button,
    // which makes 50.
    EXPECT_EQ(rows, 2 * 25);
    for (Platform::GameObject* object : made) {
        // The toast is in the list through its Info component, so its Image has to sit on that
        // same object.
        const Image& image = *object->GetComponent<Image>();
        ASSERT_NE(image.Sprite(), nullptr) << object->Path();
        EXPECT_TRUE(SlicedSprites.contains(image.Sprite()->Path())) << object->Path();
    }

    // Whatever wears a sliced sprite is sliced by its own border, and its corners keep their size
    // on the rect that it is given.
    for (const auto& [path, image] : images) {
        // Images without a sprite, or with one outside the table, are not held to the border rule.
        if (image->Sprite() == nullptr || !SlicedSprites.contains(image->Sprite()->Path())) {
            continue;
        }
        EXPECT_EQ(image->Border(), SlicedSprites.at(image->Sprite()->Path())) << path;
        const auto& transform = *image->GameObject().GetComponent<Platform::Ui::RectTransform>();
        // Anchors that lie apart stretch a rect with its parent, so only rects anchored at a
        // single point are measured by their own size.
        if (transform.AnchorMin() == transform.AnchorMax()) {
            // The left and right corners share the width, the bottom and top ones the height. At a
            // scale of 1, the panel's border of 64 needs a rect of at least 128 by 128.
            const glm::vec4 corners = image->Border() * image->BorderScale();
            EXPECT_LE(corners.x + corners.z, transform.Size().x) << path;
            EXPECT_LE(corners.y + corners.w, transform.Size().y) << path;
        }
    }
    // Their shadow is in the panel's sprite: no square one under them.
    for (const auto& [path, image] : images) {
        EXPECT_FALSE(path.ends_with("Shadow")) << path;
    }
}

} // namespace
