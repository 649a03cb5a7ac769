/*
 * Plays the settings panel as a player does, with clicks and back presses, and checks what is
 * heard, shown and stored. Clicks go through the pointer at a widget's screen centre, so whatever
 * covers a widget also takes its press. Sound is judged from the headless audio device, which
 * keeps a volume for each channel and a record of plays. The fixture's store outlives a GameScene,
 * so building a second scene on it stands for the next start.
 */
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/PlayRecord.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/PlatformEvent.h"
#include "Platform/Core/Scene.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/Game.h"
#include "Source/Single/SettingsUi.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Scenes/SceneWidgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Platform::AudioChannel;
using SceneWidgets::Click;

// These paths build on one another and are initialised in the order written, so a parent path has
// to stay above its children.
const std::string Panel = "Hud/SettingsCanvas/SettingsPanel";
const std::string Face = Panel + "/PanelFace";
const std::string MusicToggle = Face + "/MusicRow/MusicToggle";
const std::string SoundToggle = Face + "/SoundRow/SoundToggle";
const std::string CloseButton = Face + "/CloseButton";

class SettingsSceneTest : public GameSceneTest {
protected:
    // Every test starts from a saved board with one tree in slot 0 and no gold, not from a first
    // run.
    SettingsSceneTest() { SetEarlierRun(Record(Board({{0, 2}}), 0, 0)); }

    static float Volume(GameScene& game, AudioChannel channel) {
        return game.Player().Host().HeadlessAudio().ChannelVolume(channel);
    }
    static bool PanelShown(GameScene& game) {
        // Counts as shown only if the panel and all its parents are active.
        return game.Scene().FindObjectOfType<SettingsUi>()->SettingsPanel->ActiveInHierarchy();
    }
    static std::string StateText(GameScene& game, const std::string& toggle) {
        // The label is a child of its toggle, and any path other than MusicToggle is taken as the
        // sound row.
        return SceneWidgets::Widget<Platform::Ui::Text>(
                   game, toggle + "/" + (toggle == MusicToggle ? "MusicStateText" : "SoundStateText"))
            .String();
    }
    // The last play of `clip`.
    static const Platform::PlayRecord* LastPlay(GameScene& game, std::string_view clip) {
        const Platform::PlayRecord* last = nullptr;
        for (const Platform::PlayRecord& play : game.Player().Host().HeadlessAudio().Plays()) {
            // Matches by prefix, so "Music/" finds any music clip. Later matches replace earlier
            // ones, and null means that no such clip has played.
            if (play.Clip.starts_with(clip)) {
                last = &play;
            }
        }
        return last;
    }
    // Past the music's start (ten seconds in).
    static void StepIntoTheMusic(GameScene& game) {
        // At 30 frames a second, 320 frames are about 10.7 seconds.
        game.Step(320);
        ASSERT_NE(LastPlay(game, "Music/"), nullptr) << "the music started";
    }
    static void PressBack(GameScene& game) { SceneWidgets::PressKey(game, Platform::Key::Back); }
};

TEST_F(SettingsSceneTest, BothAreOnUntilThePlayerTurnsThemOff) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    EXPECT_FLOAT_EQ(Volume(game, AudioChannel::Music), 1.0f);
    EXPECT_FLOAT_EQ(Volume(game, AudioChannel::Effects), 1.0f);
    EXPECT_FALSE(PanelShown(game));
    Click(game, "SettingsButton");
    ASSERT_TRUE(PanelShown(game));
    EXPECT_EQ(SceneWidgets::Widget<Platform::Ui::Text>(game, Face + "/SettingsTitle").String(), "Settings");
    EXPECT_EQ(StateText(game, MusicToggle), "On");
    EXPECT_EQ(StateText(game, SoundToggle), "On");
    // The On state seen above is therefore a default for a missing key, not a stored value.
    EXPECT_FALSE(_store->Has(SettingsUi::KeyMusicOn)) << "nothing is written until the player chooses";
}

TEST_F(SettingsSceneTest, TogglesSilenceMusicAndSoundsApartAtOnceAndOnTheNextStart) {
    {
        // The inner scope ends the first game before the second one opens on the same store.
        GameScene game(*_store);
        game.Start();
        StepIntoTheMusic(game);
        const Platform::PlayRecord& music = *LastPlay(game, "Music/");
        EXPECT_EQ(music.Channel, AudioChannel::Music);
        EXPECT_FLOAT_EQ(music.VolumeNow, 0.6f);

        Click(game, "SettingsButton");
        Click(game, MusicToggle);
        EXPECT_FLOAT_EQ(Volume(game, AudioChannel::Music), 0.0f);
        EXPECT_FLOAT_EQ(Volume(game, AudioChannel::Effects), 1.0f);
        // VolumeNow follows the channel while a clip plays: 0.6 with the channel at 1 becomes 0
        // with the channel at 0.
        EXPECT_FLOAT_EQ(LastPlay(game, "Music/")->VolumeNow, 0.0f)
            << "the music under way goes silent at once";
        EXPECT_EQ(StateText(game, MusicToggle), "Off");
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(_store->GetInt(SettingsUi::KeyMusicOn, -1), 0);
        EXPECT_FALSE(_store->HasUnflushedChanges()) << "kept at once";

        Click(game, SoundToggle);
        EXPECT_FLOAT_EQ(Volume(game, AudioChannel::Effects), 0.0f);
        EXPECT_EQ(StateText(game, SoundToggle), "Off");
        EXPECT_EQ(_store->GetInt(SettingsUi::KeySoundOn, -1), 0);
        const glm::vec4 off = SceneWidgets::Widget<Platform::Ui::Image>(game, SoundToggle).Colour();
        EXPECT_EQ(off, game.Scene().FindObjectOfType<SettingsUi>()->OffColour);

        // The panel has to close first, since its backdrop would take the press meant for the
        // boost button.
        Click(game, CloseButton);
        EXPECT_FALSE(PanelShown(game));
        Click(game, "RainbowButton");
        const Platform::PlayRecord* pop = LastPlay(game, "Sounds/Pop");
        ASSERT_NE(pop, nullptr);
        // Volume is the clip's own volume with the channel applied: 1.0 times 0 gives 0. The pop
        // is still played and recorded, just not heard.
        EXPECT_FLOAT_EQ(pop->Volume, 0.0f) << "a pop with the sounds off is silent";
        EXPECT_FLOAT_EQ(pop->OwnVolume, 1.0f);
    }

    // The next start: both off before anything sounds; the music comes back when turned on.
    GameScene game(*_store);
    game.Start();
    // Read before any frame is stepped, so the stored choice must be applied during Start.
    EXPECT_FLOAT_EQ(Volume(game, AudioChannel::Music), 0.0f);
    EXPECT_FLOAT_EQ(Volume(game, AudioChannel::Effects), 0.0f);
    StepIntoTheMusic(game);
    EXPECT_FLOAT_EQ(LastPlay(game, "Music/")->Volume, 0.0f);
    Click(game, "SettingsButton");
    EXPECT_EQ(StateText(game, MusicToggle), "Off");
    EXPECT_EQ(StateText(game, SoundToggle), "Off");
    Click(game, MusicToggle);
    // The play that began silent is raised in place to its usual 0.6.
    EXPECT_FLOAT_EQ(LastPlay(game, "Music/")->VolumeNow, 0.6f);
    EXPECT_EQ(_store->GetInt(SettingsUi::KeyMusicOn, -1), 1);
    EXPECT_EQ(StateText(game, MusicToggle), "On");
    EXPECT_FLOAT_EQ(Volume(game, AudioChannel::Effects), 0.0f);

    // The settings live beside the save's four keys, under keys of their own.
    const std::set<std::string> allowed = {"PlayerData_01", "NumTimesPlayed",  "LastUnlockedTree_0",
                                           "TutShown12345", "SettingsMusicOn", "SettingsSoundOn"};
    // This catches a key outside the list; it does not require each listed key to be present.
    for (const Platform::PreferenceEntry& entry : _store->Entries()) {
        EXPECT_TRUE(allowed.contains(entry.Key)) << entry.Key;
    }
}

// The welcome-back offer may come up over the open settings (a return to the game): one back press
// closes the panel on top, the next the settings.
TEST_F(SettingsSceneTest, TheBackGestureClosesAPanelOverTheSettingsFirst) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    Click(game, "SettingsButton");
    ASSERT_TRUE(PanelShown(game));
    Platform::GameObject* rewardPanel = game.Scene().Find("Ads/AdsPanelCanvas/WatchAdForExraCoinsGo");
    ASSERT_NE(rewardPanel, nullptr);
    // Switched on directly, so the test does not depend on the conditions that bring up the offer.
    rewardPanel->SetActive(true);
    game.Step(1);

    PressBack(game);
    // One press must close one panel only: if both reacted to the same key, the settings would be
    // gone here too.
    EXPECT_FALSE(rewardPanel->ActiveSelf());
    EXPECT_TRUE(PanelShown(game));
    PressBack(game);
    EXPECT_FALSE(PanelShown(game));
}

TEST_F(SettingsSceneTest, ThePanelTakesThePointerAndClosesWithTheBackGesture) {
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    PressBack(game);
    EXPECT_FALSE(PanelShown(game)) << "a back press with the panel closed opens nothing";
    Click(game, "SettingsButton");
    ASSERT_TRUE(PanelShown(game));

    // The backdrop covers the boost button: a press there reaches nothing under it.
    const float before = game.TheGame().TreeTime();
    // The press and release are aimed at the button's centre as Click does, but the backdrop is
    // expected to receive them.
    game.Player().SendPress(SceneWidgets::ScreenCentre(game, "RainbowButton"));
    game.Step(1);
    game.Player().SendRelease(SceneWidgets::ScreenCentre(game, "RainbowButton"));
    game.Step(1);
    // Null also shows that opening the settings played no pop, since the whole record is searched.
    EXPECT_EQ(LastPlay(game, "Sounds/Pop"), nullptr);
    // Two frames take only about 0.07 seconds off the countdown, so a margin of one second allows
    // for normal time and still catches a larger cut.
    EXPECT_GT(game.TheGame().TreeTime(), before - 1.0f);

    PressBack(game);
    EXPECT_FALSE(PanelShown(game));
    Click(game, "SettingsButton");
    EXPECT_TRUE(PanelShown(game)) << "it opens again";
}

} // namespace
