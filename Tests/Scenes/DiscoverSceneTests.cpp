/*
 * Plays the game headless and checks the card that announces a tree level reached for the first
 * time. A discovery comes about through a merge, invoked as TreeViewMove from one slot to another,
 * or through a direct call on the Discover instance. The store decides what is new: with
 * KeyLastUnlockedTree at 4, level 5 is a discovery, and the tests write it before they build the
 * GameScene. Small helpers read the card's text and picture from the live widgets and count its
 * sound in the audio host's play records.
 */
#include "Platform/Assets/Sprite.h"
#include "Platform/Audio/PlayRecord.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/Game.h"
#include "Source/Locals/Translator.h"
#include "Source/SC/C.h"
#include "Source/Single/Discover.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Scenes/SceneWidgets.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using DiscoverSceneTest = GameSceneTest;

// The records pile up from the start of the game, so the count is a running total: a second
// discovery gives 2, not 1. The two expectations inside also hold each such play to its source and
// kind, wherever the helper is called.
int DiscoverSounds(GameScene& game) {
    int count = 0;
    for (const Platform::PlayRecord& play : game.Player().Host().HeadlessAudio().Plays()) {
        if (play.Clip == "Sounds/Discover") {
            EXPECT_EQ(play.Source, "Discover");
            EXPECT_FALSE(play.OneShot);
            ++count;
        }
    }
    return count;
}

using SceneWidgets::Named;

std::string CardText(GameScene& game) {
    return Named(game, "DiscoverTreeText").GetComponent<Platform::Ui::Text>()->String();
}

std::string CardPicture(GameScene& game) {
    const auto& sprite = Named(game, "DiscoverTreeImage").GetComponent<Platform::Ui::Image>()->Sprite();
    // An image without a sprite gives an empty string, so a comparison fails with a readable
    // message instead of a null dereference.
    return sprite ? sprite->Path() : "";
}

bool CardShown(GameScene& game) {
    return game.TheDiscover().DiscoverPanel->ActiveInHierarchy();
}

// A press and a release at the centre of a widget, through the pointer's dispatch.
void Click(GameScene& game, const std::string& name) {
    SceneWidgets::Click(game, Named(game, name));
}

TEST_F(DiscoverSceneTest, TheCardIsHiddenUntilTheFirstDiscovery) {
    GameScene game(*_store);
    game.Start();
    game.Step(3);
    EXPECT_FALSE(CardShown(game));
    EXPECT_EQ(DiscoverSounds(game), 0);
}

TEST_F(DiscoverSceneTest, TheFirstMergeOfAFreshGameShowsLevelOne) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    // A merge makes one tree a level higher than the two that went in, so reaching level one
    // relies on the fresh board holding level 0 trees in slots 8 and 13.
    game.TheGame().TreeViewMove.Invoke(8, 13);
    game.Step(1);
    ASSERT_TRUE(CardShown(game));
    EXPECT_EQ(CardText(game), "Seedling");
    EXPECT_EQ(CardPicture(game), "TreeSprites/PrefabTree_01");
    EXPECT_EQ(DiscoverSounds(game), 1);
}

TEST_F(DiscoverSceneTest, MergingTwoLevelFourTreesShowsLevelFiveOnceWithItsSound) {
    // Board takes pairs of slot and level. There are two pairs of level 4 trees, in slots 0 and 1
    // and in slots 5 and 6, so that level 5 can be reached twice in one game.
    SetEarlierRun(Record(Board({{0, 4}, {1, 4}, {5, 4}, {6, 4}}), 0, 0));
    _store->SetInt(C::KeyLastUnlockedTree, 4);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    EXPECT_FALSE(CardShown(game));

    game.TheGame().TreeViewMove.Invoke(0, 1);
    game.Step(1);
    ASSERT_TRUE(CardShown(game));
    EXPECT_EQ(CardText(game), "Birch");
    EXPECT_EQ(CardPicture(game), "TreeSprites/PrefabTree_05");
    EXPECT_EQ(Named(game, "DiscoverHeading").GetComponent<Platform::Ui::Text>()->String(),
              "New tree discovered!");
    EXPECT_EQ(Named(game, "CloseText").GetComponent<Platform::Ui::Text>()->String(), "Close");
    EXPECT_EQ(DiscoverSounds(game), 1);

    // The close control hides it, through the pointer.
    Click(game, "CloseButton");
    EXPECT_FALSE(CardShown(game));
    EXPECT_EQ(game.Board()[1], 5) << "the click reached the card, not the board";

    // Level 5 is known now: a second merge to it shows nothing and sounds nothing.
    game.TheGame().TreeViewMove.Invoke(5, 6);
    game.Step(1);
    EXPECT_EQ(game.Board()[6], 5);
    EXPECT_FALSE(CardShown(game));
    EXPECT_EQ(DiscoverSounds(game), 1);
}

TEST_F(DiscoverSceneTest, ASecondDiscoveryWhileTheCardIsShownRefillsItAndSoundsAgain) {
    // The level 5 tree in slot 2 does not make level 5 known by lying on the board: the first
    // merge still announces it. The tree is there to meet the new one, 5 and 5 giving the 6 of the
    // second discovery.
    SetEarlierRun(Record(Board({{0, 4}, {1, 4}, {2, 5}}), 0, 0));
    _store->SetInt(C::KeyLastUnlockedTree, 4);
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    game.TheGame().TreeViewMove.Invoke(0, 1);
    game.Step(1);
    ASSERT_EQ(CardPicture(game), "TreeSprites/PrefabTree_05");
    game.TheGame().TreeViewMove.Invoke(1, 2);
    game.Step(1);
    EXPECT_TRUE(CardShown(game));
    EXPECT_EQ(CardText(game), Translator::Translate("tree_06"));
    EXPECT_EQ(CardPicture(game), "TreeSprites/PrefabTree_06");
    EXPECT_EQ(DiscoverSounds(game), 2);
}

TEST_F(DiscoverSceneTest, TheCardCanBeShownAgainAfterItWasClosed) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    Discover::Instance().ShowDiscoverCard(3);
    game.Step(1);
    Click(game, "CloseButton");
    ASSERT_FALSE(CardShown(game));
    Discover::Instance().ShowDiscoverCard(9);
    game.Step(1);
    EXPECT_TRUE(CardShown(game));
    EXPECT_EQ(CardPicture(game), "TreeSprites/PrefabTree_09");
    EXPECT_EQ(DiscoverSounds(game), 2);
}

TEST_F(DiscoverSceneTest, ALevelOutsideTheCatalogueIsLoggedAndLeavesTheCardAsItWas) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    Discover::Instance().ShowDiscoverCard(2);
    game.Step(1);
    // The card is read straight after the call, with no frame between: a refused level must leave
    // the level 2 picture in place.
    Discover::Instance().InitDiscoverPanel(26);
    EXPECT_EQ(CardPicture(game), "TreeSprites/PrefabTree_02");
    EXPECT_TRUE(_log.ContainsText("The catalogue has no tree of level 26 for the card"));
}

// The card in the player's language: the level's "tree_" name of that column, which is neither the
// English name nor the catalogue's description ("Birch").
class DiscoverLanguageTest : public GameSceneTest {
protected:
    // Translator keeps its language in static state shared by the whole process, so it is reset on
    // both sides of a test to keep a language from leaking in or out.
    DiscoverLanguageTest() { Translator::ResetForTests(); }
    ~DiscoverLanguageTest() override { Translator::ResetForTests(); }
};

TEST_F(DiscoverLanguageTest, TheCardShowsTheTranslatedNameOfTheNewLevel) {
    struct Case {
        const char* Language;
        const char* Name;
        const char* Heading;
    };
    const Case cases[] = {
        {"de", "Birke", "Neuer Baum entdeckt!"},
        {"pl", "Brzoza", "Odkryto nowe drzewo!"},
        {"tr", "Huş Ağacı", "Yeni ağaç keşfedildi!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language);
        Translator::ResetForTests();
        // The previous round's merge made level 5 known in its store, so each language needs a new
        // one for the card to show again. The round's GameScene refers to the store and is gone by
        // the end of the loop body, before the store is replaced here.
        _store = Platform::PreferenceStore::OpenInMemory();
        SetEarlierRun(Record(Board({{0, 4}, {1, 4}}), 0, 0));
        _store->SetInt(C::KeyLastUnlockedTree, 4);
        GameScene game(*_store);
        game.Player().Device().SetSystemLanguage(c.Language);
        game.Start();
        game.Step(1);

        game.TheGame().TreeViewMove.Invoke(0, 1);
        game.Step(1);
        ASSERT_TRUE(CardShown(game));
        EXPECT_EQ(CardText(game), c.Name);
        EXPECT_EQ(CardPicture(game), "TreeSprites/PrefabTree_05");
        EXPECT_EQ(Named(game, "DiscoverHeading").GetComponent<Platform::Ui::Text>()->String(), c.Heading);
    }
}

} // namespace
