/*
 * Checks what an AssetLoader returns for good, absent, malformed and broken assets, and what it
 * then leaves in LastError() and the log. The tests on the AssetLoaderTest fixture read the
 * committed asset folder with the test registry, while the others fill a TempAssetFolder and point
 * a loader at it. A refused or failed load gives a null or empty result plus an exact message. An
 * absent asset or one of another kind gives the same empty result with no message at all, so the
 * tests look at LastError() to tell the two apart.
 */
#include "Tests/Platform/Assets/AssetTestTypes.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Platform;
using namespace AssetTests;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Keeps the order of the listing, which the ordering tests depend on. Each entry is dereferenced,
// so the listing must hold no null pointers.
template <class T>
std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<T>>& assets) {
    std::vector<std::string> names;
    for (const auto& asset : assets) {
        names.push_back(asset->Name());
    }
    return names;
}

// GoogleTest builds a new fixture for each test, so assets cached by one test's loader are not
// seen by the next.
class AssetLoaderTest : public ::testing::Test {
protected:
    // Members are built in this order, so the log capture does not exist yet while the loader is
    // constructed, and it is gone before the loader is destroyed.
    AssetLoader loader{FixtureAssets(), MakeTestRegistry()};
    LogCapture log;
};

} // namespace

TEST_F(AssetLoaderTest, FolderListsInOrdinalOrderOfAssetNames) {
    // Byte order: capitals, then '_', then small letters, then anything beyond ASCII; no locale.
    EXPECT_THAT(NamesOf(loader.LoadAll<TextAsset>("Ordering")),
                ElementsAre("A", "B", "Z", "_u", "a", "b", "\xC3\xA9"));
    // A listing accepts one trailing slash, while Load refuses it as an empty part.
    EXPECT_THAT(NamesOf(loader.LoadAll<TextAsset>("Ordering/")),
                ElementsAre("A", "B", "Z", "_u", "a", "b", "\xC3\xA9"));
}

TEST_F(AssetLoaderTest, EachPathIsLoadedOnceWhicheverWayItIsReached) {
    auto first = loader.Load<TextAsset>("Ordering/B");
    // Stops here on null: the comparisons below would hold between two nulls, and the last lines
    // dereference the pointer.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loader.Load<TextAsset>("Ordering/B"), first);
    // B is the second name in byte order after A, hence index 1.
    EXPECT_EQ(loader.LoadAll<TextAsset>("Ordering").at(1), first);
    // Through the base class, the same object again.
    EXPECT_EQ(loader.Load<Asset>("Ordering/B"), first);

    // The other way round from above: the folder is listed first and the single load must then
    // find the listed object.
    auto listed = loader.LoadAll<Template>("Trees");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(loader.Load<Template>("Trees/Tree_01"), listed[1]);
    EXPECT_EQ(first->Path(), "Ordering/B");
    EXPECT_EQ(first->Name(), "B");
    EXPECT_EQ(first->Text(), "B");
}

TEST_F(AssetLoaderTest, FolderListingTakesOnlyTheKindAskedFor) {
    EXPECT_THAT(NamesOf(loader.LoadAll<TextAsset>("Mixed")), ElementsAre("Alpha"));
    EXPECT_THAT(NamesOf(loader.LoadAll<Sprite>("Mixed")), ElementsAre("Beta"));
    EXPECT_THAT(NamesOf(loader.LoadAll<Template>("Mixed")), ElementsAre("Gamma"));
    EXPECT_THAT(NamesOf(loader.LoadAll<Note>("Mixed")), ElementsAre("Delta"));
    // Delta is a data asset too, but a Note, so the listing tells registered data types apart and
    // not just the broad kind.
    EXPECT_THAT(NamesOf(loader.LoadAll<TestTreeData>("Mixed")), ElementsAre());
    // Readme.md is not an asset.
    EXPECT_THAT(NamesOf(loader.LoadAll<Asset>("Mixed")), ElementsAre("Alpha", "Beta", "Delta", "Gamma"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AssetLoaderTest, MissingAndOtherKindsAreEmptyWithoutError) {
    struct Case {
        const char* What;
        // A lambda without captures converts to a plain function pointer, so one table can hold
        // calls with different asset types.
        bool (*Empty)(AssetLoader&);
    };
    const Case cases[] = {
        {"no such file", [](AssetLoader& l) { return l.Load<TextAsset>("Texts/Nope") == nullptr; }},
        {"no such folder", [](AssetLoader& l) { return l.Load<TextAsset>("Nowhere/Hello") == nullptr; }},
        {"a file, not a folder",
         [](AssetLoader& l) { return l.Load<TextAsset>("Texts/Hello/Deeper") == nullptr; }},
        {"the extension is not part of the path",
         [](AssetLoader& l) { return l.Load<TextAsset>("Texts/Hello.txt") == nullptr; }},
        {"a text asked for as a sprite",
         [](AssetLoader& l) { return l.Load<Sprite>("Texts/Hello") == nullptr; }},
        {"a sprite asked for as a template",
         [](AssetLoader& l) { return l.Load<Template>("Sprites/Checker") == nullptr; }},
        {"a data asset of another type",
         [](AssetLoader& l) { return l.Load<TestTreeData>("Mixed/Delta") == nullptr; }},
        {"a missing folder listed", [](AssetLoader& l) { return l.LoadAll<Sprite>("Nowhere").empty(); }},
        {"a folder without that kind", [](AssetLoader& l) { return l.LoadAll<AudioClip>("Texts").empty(); }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.Empty(loader)) << c.What;
        EXPECT_EQ(loader.LastError(), "") << c.What;
    }
    // Counted once over the whole table, so none of the nine lookups may have logged an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Asking for the wrong kind first spoils nothing for the right one.
    EXPECT_NE(loader.Load<TextAsset>("Texts/Hello"), nullptr);
    // The table asked for this asset as a TestTreeData, and that miss must not be remembered
    // against the Note.
    EXPECT_NE(loader.Load<Note>("Mixed/Delta"), nullptr);
}

TEST_F(AssetLoaderTest, PathsThatCouldLeaveTheAssetFolderAreRefused) {
    struct Case {
        // A std::string and not a C string, because one row holds a NUL: 11 characters of path,
        // the NUL and an x make the 13 given there, and a C string would end after 11.
        std::string Path;
        std::string Error;
    };
    // Paths are judged by their form, not by where they lead: the first two rows would resolve to
    // a fixture that exists. A leading slash also makes an empty first part, but the message about
    // relative paths is the one expected.
    const Case cases[] = {
        {"../Assets/Texts/Hello",
         "\"../Assets/Texts/Hello\" is not a valid asset path: it may not contain \".\" or \"..\" parts"},
        {"Texts/../Texts/Hello",
         "\"Texts/../Texts/Hello\" is not a valid asset path: it may not contain \".\" or \"..\" parts"},
        {"./Texts/Hello",
         "\"./Texts/Hello\" is not a valid asset path: it may not contain \".\" or \"..\" parts"},
        {"/etc/hostname",
         "\"/etc/hostname\" is not a valid asset path: it must be relative to the asset folder"},
        {"Texts\\Hello", "\"Texts\\Hello\" is not a valid asset path: parts are separated by '/'"},
        {"Texts//Hello", "\"Texts//Hello\" is not a valid asset path: it has an empty part"},
        {"Texts/Hello/", "\"Texts/Hello/\" is not a valid asset path: it has an empty part"},
        {std::string("Texts/Hello\0x", 13),
         "\"Texts/Hello\\x00x\" is not a valid asset path: it contains a NUL character"},
        {"", "An asset path cannot be empty"},
    };
    for (const Case& c : cases) {
        // Without this, a message logged for an earlier row could satisfy the check for this one.
        log.Clear();
        EXPECT_EQ(loader.Load<TextAsset>(c.Path), nullptr) << c.Path;
        EXPECT_EQ(loader.LastError(), c.Error);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.Error)) << c.Path;
    }
    // Listings go through the same path check as single loads.
    EXPECT_TRUE(loader.LoadAll<TextAsset>("..").empty());
    EXPECT_EQ(loader.LastError(),
              "\"..\" is not a valid asset path: it may not contain \".\" or \"..\" parts");
    // The lone slash counts as an absolute path, not as an empty folder name with a trailing
    // slash.
    EXPECT_TRUE(loader.LoadAll<TextAsset>("/").empty());
    EXPECT_EQ(loader.LastError(), "\"/\" is not a valid asset path: it must be relative to the asset folder");
}

TEST(AssetLoaderLinks, LinksOutOfTheAssetFolderAreRefused) {
    TempAssetFolder folder;
    // This lies beside Root in the same temporary folder, so it is outside the asset folder yet
    // still removed with it.
    TempAssetFolder::WriteAt(folder.Outside() / "Secret" / "Key.txt", "secret");
    folder.Write("Texts/Fine.txt", "fine");
    // The target comes first and the new link second. Here a whole folder is linked, so the
    // refusal names the link and not the file below it.
    std::filesystem::create_directory_symlink(folder.Outside() / "Secret", folder.Root() / "Linked");
    std::filesystem::create_symlink(folder.Outside() / "Secret" / "Key.txt",
                                    folder.Root() / "Texts" / "Leak.txt");
    // A link that stays inside is an ordinary file.
    std::filesystem::create_symlink(folder.Root() / "Texts" / "Fine.txt",
                                    folder.Root() / "Texts" / "Alias.txt");

    AssetLoader loader(folder.Root());
    LogCapture log;
    EXPECT_EQ(loader.Load<TextAsset>("Linked/Key"), nullptr);
    EXPECT_EQ(loader.LastError(), "Linked: leads outside the asset folder through a link");
    EXPECT_EQ(loader.Load<TextAsset>("Texts/Leak"), nullptr);
    EXPECT_EQ(loader.LastError(), "Texts/Leak.txt: leads outside the asset folder through a link");
    // One line for each of the two refused loads.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    ASSERT_NE(loader.Load<TextAsset>("Texts/Alias"), nullptr);
    EXPECT_EQ(loader.Load<TextAsset>("Texts/Alias")->Text(), "fine");
}

TEST(AssetLoaderFolder, AMissingAssetFolderIsRefusedAtOnce) {
    TempAssetFolder folder;
    // The constructor itself throws, so a wrong folder shows before any load is tried.
    EXPECT_THROW(AssetLoader(folder.Root() / "Nope"), GameError);
    folder.Write("File.txt", "x");
    EXPECT_THROW(AssetLoader(folder.Root() / "File.txt"), GameError);
}

TEST(AssetLoaderFolder, TwoFilesOfOneAssetNameAreAnError) {
    TempAssetFolder folder;
    folder.Write("Icons/Coin.txt", "coin");
    // The contents are no real picture, and the expected error speaks only of the name clash.
    // Asking for a text does not settle the clash in favour of the .txt file.
    folder.Write("Icons/Coin.png", "not read");
    folder.Write("Icons/Gem.txt", "gem");
    AssetLoader loader(folder.Root());
    LogCapture log;
    EXPECT_EQ(loader.Load<TextAsset>("Icons/Coin"), nullptr);
    EXPECT_EQ(loader.LastError(), "Icons/Coin: more than one file has this asset name (Coin.png, Coin.txt)");
    // A listing that would include it fails as a whole; the other name alone is fine.
    EXPECT_TRUE(loader.LoadAll<TextAsset>("Icons").empty());
    EXPECT_EQ(loader.LastError(), "Icons/Coin: more than one file has this asset name (Coin.png, Coin.txt)");
    EXPECT_NE(loader.Load<TextAsset>("Icons/Gem"), nullptr);
    // A load that succeeds clears the message left by the failed listing.
    EXPECT_EQ(loader.LastError(), "");
}

TEST(AssetLoaderFolder, OneBrokenFileEmptiesTheListingAndFailuresAreNotKept) {
    TempAssetFolder folder;
    folder.Write("Words/A.txt", "a");
    // The byte 0xFF never occurs in UTF-8. Offsets count from 0, so the b is byte 0 and the bad
    // one is byte 1.
    folder.Write("Words/B.txt", "b\xFF");
    folder.Write("Words/C.txt", "c");
    AssetLoader loader(folder.Root());
    LogCapture log;

    // A and C are readable, but a partial list is not returned.
    EXPECT_TRUE(loader.LoadAll<TextAsset>("Words").empty());
    EXPECT_EQ(loader.LastError(), "Words/B.txt: not UTF-8 text (byte 1)");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Words/B.txt: not UTF-8 text (byte 1)"));

    // Mended on disk, the next load reads it again, and the error is gone.
    folder.Write("Words/B.txt", "b");
    // All three names must come back, so neither the failed file nor the empty listing was cached.
    EXPECT_THAT(NamesOf(loader.LoadAll<TextAsset>("Words")), ElementsAre("A", "B", "C"));
    EXPECT_EQ(loader.LastError(), "");
}

// Loading A follows its Spawn field to B, whose Spawn field asks for A while A is still being
// loaded. Each file on the way adds its own path, component and field in front of the message, and
// the chain at the end repeats the asset that closes the circle.
TEST(AssetLoaderFolder, CircularReferencesAreAnError) {
    TempAssetFolder folder;
    folder.Write("Loop/A.prefab.json", R"({ "components": [ { "type": "Mover", "Spawn": "@Loop/B" } ] })");
    folder.Write("Loop/B.prefab.json", R"({ "components": [ { "type": "Mover", "Spawn": "@Loop/A" } ] })");
    folder.Write("Loop/Self.prefab.json",
                 R"({ "components": [ { "type": "Mover", "Spawn": "@Loop/Self" } ] })");
    // The registry is needed here so that the Mover type and its Spawn field are known to the
    // loader.
    AssetLoader loader(folder.Root(), MakeTestRegistry());
    LogCapture log;
    EXPECT_EQ(loader.Load<Template>("Loop/A"), nullptr);
    EXPECT_EQ(loader.LastError(),
              "Loop/A.prefab.json: component Mover: field Spawn: Loop/B.prefab.json: component "
              "Mover: field Spawn: circular reference between assets: Loop/A -> Loop/B -> Loop/A");
    // The shortest circle: an asset that refers to itself.
    EXPECT_EQ(loader.Load<Template>("Loop/Self"), nullptr);
    EXPECT_EQ(loader.LastError(),
              "Loop/Self.prefab.json: component Mover: field Spawn: circular reference between "
              "assets: Loop/Self -> Loop/Self");
    // One line a failed load: the nested files' messages are part of it.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}
