#include "Tests/Platform/Assets/AssetTestTypes.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/LogCapture.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace AssetTests;

namespace {

class DataAssetTest : public ::testing::Test {
protected:
    AssetLoader loader{FixtureAssets(), MakeTestRegistry()};
    LogCapture log;
};

} // namespace

TEST_F(DataAssetTest, FieldsAreSetAndTheSetUpHookRunsOnceWhenLoaded) {
    auto entry = loader.Load<TestTreeData>("TreeSos/Tree_07");
    ASSERT_NE(entry, nullptr) << loader.LastError();
    EXPECT_EQ(entry->Name(), "Tree_07");
    EXPECT_EQ(entry->Path(), "TreeSos/Tree_07");
    EXPECT_EQ(entry->DataType(), "TestTreeData");
    EXPECT_EQ(entry->Level, 7);
    EXPECT_EQ(entry->Description, "Oak");
    EXPECT_EQ(entry->SetUps, 1);

    // The hook loaded the model and the picture named after the suffix, through the same loader.
    ASSERT_NE(entry->TreePrefab, nullptr);
    EXPECT_EQ(entry->TreePrefab, loader.Load<Template>("TreePrefabs/PrefabTree_07"));
    EXPECT_EQ(entry->TreePrefab->Root().ChildCount(), 2u);
    ASSERT_NE(entry->TreeSprite, nullptr);
    EXPECT_EQ(entry->TreeSprite, loader.Load<Sprite>("TreeSprites/PrefabTree_07"));

    // Loaded again, by path or by listing: the same entry, set up only once.
    EXPECT_EQ(loader.Load<TestTreeData>("TreeSos/Tree_07"), entry);
    const auto catalogue = loader.LoadAll<TestTreeData>("TreeSos");
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0], entry);
    EXPECT_EQ(entry->SetUps, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(DataAssetTest, AHookThatFindsNothingLeavesItsFieldsEmptyWithoutError) {
    // Tree_08_Big asks for PrefabTree_08, which is not there: a missing asset is no error.
    auto entry = loader.Load<TestTreeData>("TreeSos/Tree_08_Big");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Level, 8);
    EXPECT_EQ(entry->TreePrefab, nullptr);
    EXPECT_EQ(entry->TreeSprite, nullptr);
    EXPECT_EQ(loader.LastError(), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(DataAssetTest, DataAssetsMayReferToAssets) {
    auto note = loader.Load<Note>("Mixed/Delta");
    ASSERT_NE(note, nullptr) << loader.LastError();
    EXPECT_EQ(note->Text, "delta");
    EXPECT_DOUBLE_EQ(note->Weight, 2.5);
    EXPECT_EQ(note->Picture, loader.Load<Sprite>("Sprites/Checker"));
    // As a plain data asset, too.
    EXPECT_EQ(loader.Load<DataAsset>("Mixed/Delta"), note);
}

TEST(DataAssetErrors, AHookSeesTheErrorsOfTheLoadsItMakes) {
    TempAssetFolder folder;
    folder.Write("TreeSos/Tree_03.json", R"({ "type": "TestTreeData", "Level": 3 })");
    folder.Write("TreePrefabs/PrefabTree_03.prefab.json", "{ nope");
    AssetLoader loader(folder.Root(), MakeTestRegistry());
    LogCapture log;
    // The entry itself loads; the broken model is reported and left empty.
    auto entry = loader.Load<TestTreeData>("TreeSos/Tree_03");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->TreePrefab, nullptr);
    EXPECT_TRUE(loader.LastError().starts_with("TreePrefabs/PrefabTree_03.prefab.json: invalid JSON:"))
        << loader.LastError();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}
