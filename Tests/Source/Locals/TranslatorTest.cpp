/*
 * Tests translation at two levels: direct calls of Translator::Translate against small data
 * folders, and the Translate component replacing a label's key in a headless run. The direct
 * lookups reach the asset folder and the device language through the active scene, so each test
 * activates its scene before the first lookup. The translator's table and language outlive a
 * scene, which is why the fixture resets them before and after each test.
 */
#include "Source/Locals/Translator.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/Text.h"
#include "Source/Locals/Translate.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::LogCapture;
using Platform::LogLevel;

std::string DataFolder(const std::string& name) {
    return std::string(GROVE_TEST_DATA) + "/Locals/" + name;
}

// A scene with only what the translator reaches for: the asset folder and the device's language.
class TranslatorScene {
public:
    TranslatorScene(const std::string& folder, const std::string& language)
        : _assets(DataFolder(folder), Platform::AssetLoader::DecodeMode::HeaderOnly) {
        _device.SetSystemLanguage(language);
        _scene.SetServices({.Assets = &_assets, .Device = &_device});
        _scene.MakeActive();
    }

    Platform::Device& Device() { return _device; }
    Platform::Scene& Scene() { return _scene; }

private:
    Platform::AssetLoader _assets;
    Platform::Device _device{Platform::DeviceSources{}};
    // The scene is handed the addresses of the loader and the device. Declared last, it is
    // destroyed first, before what it points to.
    Platform::Scene _scene;
};

class TranslatorLookup : public ::testing::Test {
protected:
    void SetUp() override { Translator::ResetForTests(); }
    void TearDown() override { Translator::ResetForTests(); }
};

TEST_F(TranslatorLookup, DeviceLanguageChoosesTheColumn) {
    struct Case {
        const char* Language;
        const char* Welcome;
        const char* LoggedName;
    };
    const Case cases[] = {
        {"en", "Welcome back!", "English"},
        {"tr", "Tekrar hoş geldin!", "Turkish"},
        {"de", "Willkommen zurück!", "German"},
        {"fr", "Bon retour !", "French"},
        {"es", "¡Bienvenido de nuevo!", "Spanish"},
        {"it", "Bentornato!", "Italian"},
        {"nl", "Welkom terug!", "Dutch"},
        {"pl", "Witaj ponownie!", "Polish"},
        {"pt", "Welcome back!", "Portuguese"},
        {"ja", "Welcome back!", "Japanese"},
        // A three-letter code has no name here; the code stands in for it.
        {"fil", "Welcome back!", "fil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language);
        // SetUp runs once for the whole loop and the first lookup fixes the language, so without
        // this reset the later cases would still get the first case's English text.
        Translator::ResetForTests();
        TranslatorScene scene("Table", c.Language);
        LogCapture log;
        EXPECT_EQ(Translator::Translate("welcome"), c.Welcome);
        // The log names the device's language even when the text falls back to English: "pt" shows
        // "Welcome back!" but logs Portuguese.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.LoggedName));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

TEST_F(TranslatorLookup, UnknownKeysGiveAQuestionMarkAndAnError) {
    TranslatorScene scene("Table", "de");
    LogCapture log;
    EXPECT_EQ(Translator::Translate("tree_07"), "Kirschbaum");
    // Keys are compared as whole strings, so without its zero tree_7 is not taken for tree_07.
    EXPECT_EQ(Translator::Translate("tree_7"), "?");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find: tree_7"));
    // The argument is not trimmed: a label's stray space is a different key.
    EXPECT_EQ(Translator::Translate("welcome "), "?");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find: welcome "));
    EXPECT_EQ(Translator::Translate("Welcome"), "?");
}

TEST_F(TranslatorLookup, EmptyCellGivesAnEmptyTextNotEnglish) {
    TranslatorScene scene("Table", "it");
    LogCapture log;
    // The key exists and only its Italian text is empty, so the lookup counts as found: no
    // question mark and no error.
    EXPECT_EQ(Translator::Translate("empty_cell"), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TranslatorLookup, TableAndLanguageAreFixedByTheFirstLookup) {
    TranslatorScene scene("Table", "tr");
    LogCapture log;
    EXPECT_EQ(Translator::Translate("tree_07"), "Kiraz Ağacı");
    scene.Device().SetSystemLanguage("pl");
    EXPECT_EQ(Translator::Translate("tree_07"), "Kiraz Ağacı");
    EXPECT_EQ(Translator::Translate("welcome"), "Tekrar hoş geldin!");
    EXPECT_EQ(log.CountText("Turkish"), 1u);
    // Three lookups and a change of language leave one log line in all, the one that names
    // Turkish.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(TranslatorLookup, MissingTableTranslatesEveryKeyToAQuestionMarkWithOneError) {
    TranslatorScene scene("NoTable", "fr");
    LogCapture log;
    EXPECT_EQ(Translator::Translate("welcome"), "?");
    EXPECT_EQ(Translator::Translate("tree_07"), "?");
    EXPECT_EQ(Translator::Translate("welcome"), "?");
    // Three lookups, one error: the failed load is reported once, and the keys that follow it
    // don't each log "Can't find" as unknown keys do when a table is loaded.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Can't load the translation table Translations/TransDict: there is no such text asset"));
}

TEST_F(TranslatorLookup, SceneWithoutAnAssetLoaderHasNoTable) {
    // No services are set, so this scene has neither a loader nor a device. Both are reported on
    // account of the first lookup, and the second adds nothing to the count.
    Platform::Scene scene;
    scene.MakeActive();
    LogCapture log;
    EXPECT_EQ(Translator::Translate("welcome"), "?");
    EXPECT_EQ(Translator::Translate("welcome"), "?");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "one for the table, one for the language";
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Can't load the translation table Translations/TransDict: the scene has no asset loader"));
}

TEST_F(TranslatorLookup, SceneWithoutADeviceShowsEnglish) {
    Platform::AssetLoader assets(DataFolder("Table"), Platform::AssetLoader::DecodeMode::HeaderOnly);
    Platform::Scene scene;
    // Only the loader is set. The table can still be read, so a missing device costs the language
    // but not the text.
    scene.SetServices({.Assets = &assets});
    scene.MakeActive();
    LogCapture log;
    EXPECT_EQ(Translator::Translate("welcome"), "Welcome back!");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Can't read the system language, English is shown: the scene has no device"));
}

// A label with a Translate component in a headless run over the small table, in German.
class TranslateLabel : public TranslatorLookup {
protected:
    TranslateLabel()
        : _assets(DataFolder("Table"), Platform::AssetLoader::DecodeMode::HeaderOnly),
          _player({.Assets = &_assets}) {
        // Set before the player starts, because the first lookup fixes the language.
        _player.Device().SetSystemLanguage("de");
    }

    // The key goes in as the label's own text, which the Translate component later replaces with
    // the translation. The counter gives each object a name of its own: "Label 1", "Label 2" and
    // so on. The label lives in the player's scene, so the reference is good only as long as that
    // object is.
    Platform::Ui::Text& LabelWith(const std::string& key) {
        Platform::GameObject& object = _player.Scene().CreateObject("Label " + std::to_string(++_labels));
        auto& label = object.AddComponent<Platform::Ui::Text>();
        label.SetString(key);
        object.AddComponent<Translate>();
        return label;
    }

    // Declared before the player, which is given its address, so that it is destroyed after the
    // player.
    Platform::AssetLoader _assets;
    Platform::HeadlessPlayer _player;
    int _labels = 0;
};

TEST_F(TranslateLabel, ALabelShowsTheTextOfItsKeyExactlyAsWrittenAndOnlyOnce) {
    struct Case {
        const char* Key;
        const char* Shown;
    };
    // White space around a key is not trimmed: it names no entry of the table.
    const Case cases[] = {
        {"welcome", "Willkommen zurück!"},
        {"welcome ", "?"},
        {" welcome", "?"},
        {"welcome\t", "?"},
    };
    std::vector<Platform::Ui::Text*> labels;
    for (const Case& c : cases) {
        labels.push_back(&LabelWith(c.Key));
    }
    // Capture starts before the first frame, since that is when the components look up their keys
    // and log the misses.
    LogCapture log;
    _player.Start();
    _player.Step(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE('"' + std::string(cases[i].Key) + '"');
        EXPECT_EQ(labels[i]->String(), cases[i].Shown);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find: welcome "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find:  welcome"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find: welcome\t"));
    // One error for each of the three keys with white space; the plain key adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);

    // Before its first frame only: a key written into it later stays as written.
    labels.front()->SetString("tree_07");
    _player.Step(2);
    // tree_07 is itself a key of this table, with the German text "Kirschbaum", so a second
    // translation of the label would show here.
    EXPECT_EQ(labels.front()->String(), "tree_07");
}

} // namespace
