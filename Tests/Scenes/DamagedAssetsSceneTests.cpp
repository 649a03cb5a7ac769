/*
 * Runs the game on a private copy of its assets in which chosen files hold broken bytes, then
 * checks what is logged and how far the game gets. The fixture makes the copy, and a test swaps
 * files in it with Replace before anything loads from there. Damaged sounds are logged and stay
 * silent while the scene plays on, whereas a damaged picture the scene needs makes Run return 1.
 * The free helpers read the outcome back from the captured log and the audio host's play records.
 */
#include "App/MainScene.h"
#include "App/Options.h"
#include "App/Runner.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Audio/PlayRecord.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Source/Single/AudioManager.h"
#include "Tests/Platform/Assets/AssetTestTypes.h"
#include "Tests/Platform/Assets/DamagedMedia.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Scenes/GameAssets.h"
#include "Tests/Scenes/GameSceneTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game's assets copied, with some files replaced by damaged ones.
class DamagedAssetsSceneTest : public GameSceneTest {
protected:
    // googletest builds a new fixture for each test, so damage done in one test never reaches
    // another. Without the recursive option the files in subfolders such as Music and Sprites
    // would not be copied.
    DamagedAssetsSceneTest() { fs::copy(GameAssets::Folder(), Assets(), fs::copy_options::recursive); }

    fs::path Assets() const { return _folder / "assets"; }

    // Whatever file held the asset gives way to `file` (a name with its extension).
    void Replace(const std::string& file, const std::string& bytes) {
        // Files are matched by stem, not by full name: replacing Sounds/Merge.wav also removes a
        // Merge.ogg beside it, so no intact file of that name is left to load instead.
        const fs::path target = Assets() / file;
        for (const auto& entry : fs::directory_iterator(target.parent_path())) {
            if (entry.path().stem() == target.stem()) {
                fs::remove(entry.path());
            }
        }
        _folder.Write(fs::path("assets") / file, bytes);
    }

    static std::string DamagedSound() {
        AssetTests::OggVorbisParts parts =
            AssetTests::SplitOgg(AssetTests::ReadFile(AssetTests::FixtureAssets() / "Sounds" / "Tone.ogg"));
        // The vendor length claims 0xFFFFFFFF (4294967295) bytes while only the five of "Grove"
        // follow. The packet is 7 bytes of type and "vorbis", 4 of length, 5 of name, 4 for the
        // comment count and 1 framing byte: the 21 bytes the log line names.
        parts.Comment = AssetTests::VorbisComment(0xFFFFFFFFu, "Grove", 0, {});
        return AssetTests::JoinOgg(parts);
    }

    Platform::TempFolder _folder;
};

std::vector<std::string> MusicPlayed(Platform::HeadlessPlayer& player) {
    std::vector<std::string> clips;
    for (const Platform::PlayRecord& play : player.Host().HeadlessAudio().Plays()) {
        if (play.Source == "MusicManager") {
            clips.emplace_back(play.Clip);
        }
    }
    return clips;
}

bool Logged(const Platform::LogCapture& log, std::string_view part) {
    return std::any_of(log.Entries().begin(), log.Entries().end(), [part](const Platform::LogEntry& entry) {
        return entry.Text.find(part) != std::string::npos;
    });
}

std::string Logged(const Platform::LogCapture& log) {
    std::string text;
    for (const auto& entry : log.Entries()) {
        text += entry.Text + "\n";
    }
    return text;
}

} // namespace

TEST_F(DamagedAssetsSceneTest, DamagedMusicAndSoundsAreToldAndTheGameGoesOnWithoutThem) {
    Replace("Music/Music_A.ogg", DamagedSound());
    Replace("Sounds/Merge.wav", "RIFX0000WAVE");
    Platform::AssetLoader assets(Assets(), Platform::AssetLoader::DecodeMode::HeaderOnly);
    MainScene::RegisterTypes(assets.Registry());
    Platform::HeadlessOptions options;
    options.LocalTimeTicks = GameScene::StartTicks();
    options.Preferences = _store.get();
    // The options hold only a pointer, so the loader is declared before the player and outlives
    // it.
    options.Assets = &assets;
    Platform::HeadlessPlayer player(options);
    MainScene::Build(player.Scene());
    player.Start();
    // Past the music's start, ten seconds in.
    ASSERT_EQ(player.Step(30 * 12), 30 * 12);

    EXPECT_TRUE(Logged(_log, "Music/Music_A.ogg: the Vorbis comment header's vendor name (4294967295 bytes) "
                             "runs past its packet of 21 bytes (it stays silent)"));
    EXPECT_TRUE(Logged(_log, "Sounds/Merge.wav: not a WAV file (no RIFF/WAVE header) (it stays silent)"));
    // The playlist goes on with the tracks it has; a merge sounds nothing.
    EXPECT_EQ(MusicPlayed(player), std::vector<std::string>{"Music/Music_B"});
    const std::size_t plays = player.Host().HeadlessAudio().Plays().size();
    AudioManager::Instance().PlayMergeSound();
    player.Step(1);
    EXPECT_EQ(player.Host().HeadlessAudio().Plays().size(), plays);
}

TEST_F(DamagedAssetsSceneTest, ADamagedPictureTheSceneNeedsStopsTheStartWithExitOneNamingTheFile) {
    // 16384 x 16384 is 268435456 pixels, sixteen times the limit of 16777216 in the expected
    // message.
    Replace("Sprites/RoundedButton.png", AssetTests::PngOfTwoGibibytes());
    Options options;
    options.Headless = true;
    options.Frames = 3;
    options.Seed = 7;
    options.AssetsDir = Assets();
    options.DataDir = _folder / "data";

    EXPECT_EQ(::Run(options), 1);

    EXPECT_TRUE(Logged(_log, "The main scene needs its part Scenes/"));
    EXPECT_TRUE(Logged(_log, "Sprites/RoundedButton.png: the PNG size 16384 x 16384 is more than the "
                             "16777216 pixels a picture may have"))
        << Logged(_log);
}
