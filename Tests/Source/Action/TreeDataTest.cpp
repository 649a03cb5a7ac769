#include "Source/Action/TreeData.h"

#include "App/MainScene.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Source/Engine/Tree.h"
#include "Source/Locals/Translator.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// A small catalogue (Tests/Data/TreeCatalogue): entries of levels 0, 3, 7 and 25 with a few models
// and pictures, and a five-line translation table.
class TreeDataTest : public ::testing::Test {
protected:
    TreeDataTest()
        : _assets(std::string(GROVE_TEST_DATA) + "/TreeCatalogue", Loader::DecodeMode::HeaderOnly) {
        TreeData::Register(_assets.Registry());
        _device.SetSystemLanguage("de");
        _scene.SetServices({.Assets = &_assets, .Device = &_device});
        _scene.MakeActive();
    }

    void SetUp() override { ResetClassState(); }
    void TearDown() override { ResetClassState(); }

    static void ResetClassState() {
        Translator::ResetForTests();
        S::ResetForTests();
        Gold::ResetForTests();
    }

    std::shared_ptr<TreeData> Entry(const std::string& path) { return _assets.Load<TreeData>(path); }

    using Loader = Platform::AssetLoader;
    Loader _assets;
    Platform::Device _device{Platform::DeviceSources{}};
    Platform::Scene _scene;
};

TEST_F(TreeDataTest, SetUpLoadsTheModelAndPictureNamedByTheSuffix) {
    struct Case {
        const char* Entry;
        const char* Model;   // "" for none
        const char* Picture; // "" for none
    };
    const Case cases[] = {
        {"TreeSos/Tree_07", "TreePrefabs/PrefabTree_07", "TreeSprites/PrefabTree_07"},
        // Only the piece between the two underscores counts: PrefabTree_03_Bush is not taken.
        {"TreeSos/Tree_03_Bush", "TreePrefabs/PrefabTree_03", "TreeSprites/PrefabTree_03"},
        // Nothing under those names: both stay empty, silently.
        {"TreeSos/Tree_00", "", ""},
        // A picture where the model belongs and a template where the picture belongs: neither is kept.
        {"TreeSos/Tree_25", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Entry);
        LogCapture log;
        const std::shared_ptr<TreeData> entry = Entry(c.Entry);
        ASSERT_NE(entry, nullptr) << _assets.LastError();
        EXPECT_EQ(entry->TreePrefab ? entry->TreePrefab->Path() : "", c.Model);
        EXPECT_EQ(entry->TreeSprite ? entry->TreeSprite->Path() : "", c.Picture);
        EXPECT_EQ(log.Entries().size(), 0u);
    }
    // The entry holds the loader's own model and picture, shared with every other user.
    EXPECT_EQ(Entry("TreeSos/Tree_07")->TreePrefab,
              _assets.Load<Platform::Template>("TreePrefabs/PrefabTree_07"));
    EXPECT_EQ(Entry("TreeSos/Tree_07")->TreeSprite,
              _assets.Load<Platform::Sprite>("TreeSprites/PrefabTree_07"));
}

TEST_F(TreeDataTest, CatalogueListsInLevelOrderAndSharesItsEntries) {
    const std::vector<std::shared_ptr<TreeData>> catalogue = _assets.LoadAll<TreeData>("TreeSos");
    ASSERT_EQ(catalogue.size(), 4u) << _assets.LastError();
    std::vector<int> levels;
    for (const auto& entry : catalogue) {
        levels.push_back(entry->Level);
    }
    EXPECT_EQ(levels, (std::vector<int>{0, 3, 7, 25}));
    EXPECT_EQ(catalogue[2], Entry("TreeSos/Tree_07"));
    EXPECT_EQ(catalogue[2]->Description, "Model and picture by suffix");
}

TEST_F(TreeDataTest, NameIsTheTranslationOfTreeAndTwoDigitLevel) {
    struct Case {
        int Level;
        const char* Name;
    };
    const Case cases[] = {{0, "Keimling"}, {7, "Kirschbaum"}, {12, "Zeder"}, {25, "Weltenbaum"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        TreeData entry;
        entry.Level = c.Level;
        EXPECT_EQ(entry.Name(), c.Name);
    }
    // The key itself shows in the error for a level the table lacks.
    LogCapture log;
    TreeData missing;
    missing.Level = 5;
    EXPECT_EQ(missing.Name(), "?");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find: tree_05"));
}

TEST_F(TreeDataTest, NameIsTranslatedOnceAndKept) {
    const std::shared_ptr<TreeData> cherry = Entry("TreeSos/Tree_07");
    EXPECT_EQ(cherry->Name(), "Kirschbaum");

    // A translator that would now answer in French, and a table it has not read yet.
    Translator::ResetForTests();
    _device.SetSystemLanguage("fr");
    LogCapture log;
    EXPECT_EQ(cherry->Name(), "Kirschbaum");
    EXPECT_EQ(&cherry->Name(), &Entry("TreeSos/Tree_07")->Name());
    EXPECT_TRUE(log.Entries().empty()) << "the translator was asked again";

    EXPECT_EQ(Entry("TreeSos/Tree_25")->Name(), "Arbre-Monde");
}

TEST_F(TreeDataTest, PriceIsReadThroughToThePriceTable) {
    const std::shared_ptr<TreeData> cherry = Entry("TreeSos/Tree_07");
    const std::shared_ptr<TreeData> bush = Entry("TreeSos/Tree_03_Bush");
    const double cherryBefore = cherry->Price();
    const double bushBefore = bush->Price();
    EXPECT_EQ(cherryBefore, S::PurchasePrices()[7]);

    EXPECT_EQ(S::PurchaseTree(7), cherryBefore);
    EXPECT_GT(cherry->Price(), cherryBefore);
    EXPECT_EQ(cherry->Price(), S::PurchasePrices()[7]);
    EXPECT_EQ(bush->Price(), bushBefore);

    S::SetPurchasePrices({});
    EXPECT_EQ(cherry->Price(), cherryBefore) << "a new table is seen at once";
}

TEST_F(TreeDataTest, GoldProductionIsTheLevelsProductionPerSecond) {
    for (const char* path : {"TreeSos/Tree_00", "TreeSos/Tree_07", "TreeSos/Tree_25"}) {
        SCOPED_TRACE(path);
        const std::shared_ptr<TreeData> entry = Entry(path);
        EXPECT_DOUBLE_EQ(entry->GoldProduction(), Gold::GetGoldProdPer2500Milisec(entry->Level) / 2.5);
    }
    // A level-0 tree makes 2.4 coins every 2.5 s.
    EXPECT_DOUBLE_EQ(Entry("TreeSos/Tree_00")->GoldProduction(), 0.96);
}

TEST_F(TreeDataTest, BrokenEntriesSayWhatIsWrong) {
    LogCapture log;
    // No suffix: the entry still names and prices its level, without model or picture.
    const std::shared_ptr<TreeData> noSuffix = Entry("BadSos/Tree");
    ASSERT_NE(noSuffix, nullptr);
    EXPECT_EQ(noSuffix->TreePrefab, nullptr);
    EXPECT_EQ(noSuffix->TreeSprite, nullptr);
    EXPECT_EQ(noSuffix->Name(), "Zeder");
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "BadSos/Tree: the name has no suffix after '_', so the tree has no model or picture"));

    // A level past the last one would read past the tables: the entry is refused.
    log.Clear();
    EXPECT_EQ(Entry("BadSos/Tree_26"), nullptr);
    EXPECT_NE(_assets.LastError().find("Level 26 is not a tree level (0 to 25)"), std::string::npos)
        << _assets.LastError();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(TreeDataSuffix, IsTheTextBetweenTheFirstAndASecondUnderscore) {
    struct Case {
        const char* Name;
        const char* Suffix; // nullptr for none
    };
    const Case cases[] = {
        {"Tree_07", "07"}, {"Tree_07_Oak", "07"}, {"Tree_07_Oak_Old", "07"}, {"_07", "07"},
        {"Tree", nullptr}, {"Tree_", nullptr},    {"Tree__07", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<std::string> suffix = TreeData::NameSuffix(c.Name);
        if (c.Suffix == nullptr) {
            EXPECT_FALSE(suffix.has_value());
        } else {
            EXPECT_EQ(suffix.value_or("<none>"), c.Suffix);
        }
    }
}

// The catalogue the game ships: one entry a level, listed in level order, each named in the table.
TEST(ShippedTreeCatalogue, HasOneEntryForEachLevelInLevelOrder) {
    Translator::ResetForTests();
    Platform::AssetLoader assets(GROVE_ASSETS, Platform::AssetLoader::DecodeMode::HeaderOnly);
    // The entries load their models, which name the render types.
    MainScene::RegisterTypes(assets.Registry());
    Platform::Device device{Platform::DeviceSources{}};
    device.SetSystemLanguage("en");
    Platform::Scene scene;
    scene.SetServices({.Assets = &assets, .Device = &device});
    scene.MakeActive();

    LogCapture log;
    const std::vector<std::shared_ptr<TreeData>> catalogue = assets.LoadAll<TreeData>("TreeSos");
    ASSERT_EQ(catalogue.size(), static_cast<std::size_t>(Tree::MaxLevel + 1)) << assets.LastError();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        SCOPED_TRACE(catalogue[i]->Path());
        EXPECT_EQ(catalogue[i]->Level, static_cast<int>(i));
        EXPECT_EQ(TreeData::NameSuffix(catalogue[i]->Asset::Name()), (i < 10 ? "0" : "") + std::to_string(i));
        EXPECT_NE(catalogue[i]->Name(), "?");
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    Translator::ResetForTests();
}

} // namespace
