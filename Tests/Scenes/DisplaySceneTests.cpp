/*
 * Checks the size the game renders at, the screenshots taken of it and the toasts that report
 * them. The first tests run the whole game scene headless; from CaptureStage on, a bare scene with
 * one camera and a Capture tries sizes, file names and failures singly. Screenshots are judged by
 * what they leave behind: a file in a temporary desktop's ScreenShots folder, an offer in
 * RecordedDownloads, or an error in the captured log. The file's name comes from the scene's local
 * time, so tests that look for a name start the clock at a known one.
 */
#include "Platform/Assets/PngReader.h"
#include "Platform/Assets/Sprite.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Key.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Device/DownloadOffer.h"
#include "Platform/Device/Screen.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/CameraFraming.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/Text.h"
#include "Source/Locals/Translator.h"
#include "Source/Misc/Capture.h"
#include "Source/Misc/Info.h"
#include "Source/SC/S.h"
#include "Tests/Platform/TempFolder.h"
#include "Tests/Scenes/GameSceneTest.h"
#include "Tests/Scenes/SceneWidgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ::testing::HasSubstr;

std::int64_t Ticks(const char* localDateTime) {
    // value() throws on a text that does not parse, so a mistyped time fails the test instead of
    // naming some other file.
    return Platform::Clock::ParseLocalDateTime(localDateTime).value();
}

// A desktop folder with its ScreenShots folder, as a developer who takes screenshots keeps it.
struct Desktop {
    // The folder member is already built when this body runs, although it is declared last.
    // Shots() only puts the path together, so it can still be asked after a test has removed the
    // folder.
    Desktop() { std::filesystem::create_directory(Shots()); }
    std::filesystem::path Shots() const { return folder.Path() / "ScreenShots"; }

    Platform::TempFolder folder;
};

// Only the error level is kept, in the order logged. Callers check the number of errors too, so a
// failure reported twice does not pass.
std::vector<std::string> ErrorsOf(const Platform::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.Entries()) {
        if (line.Level == Platform::LogLevel::Error) {
            errors.push_back(line.Text);
        }
    }
    return errors;
}

// --- the display set-up in the game's own scene ---------------------------------------------------

class DisplaySceneTest : public GameSceneTest {};

// The headless screen is a phone's 1080 x 1920: the scene renders at 506 x 900 from its start, and
// the camera has framed the board for that picture, not for the screen's size.
TEST_F(DisplaySceneTest, TheGameRendersLowerFromItsStartAndFramesTheBoardForThatPicture) {
    GameScene game(*_store);
    game.Start();
    const Platform::Screen& screen = game.Scene().Screen();
    EXPECT_EQ(screen.TargetFrameRate(), 30);
    // The height is brought down to 900 and the width follows the screen's shape: 1080 * 900 /
    // 1920 = 506.25, cut to 506.
    ASSERT_EQ(glm::ivec2(screen.RenderWidth(), screen.RenderHeight()), glm::ivec2(506, 900));

    auto* camera = game.Scene().FindObjectOfType<Platform::Camera>();
    ASSERT_NE(camera, nullptr);
    auto* framing = camera->GameObject().GetComponent<Platform::CameraFraming>();
    ASSERT_NE(framing, nullptr);
    EXPECT_EQ(camera->PixelSize(), glm::ivec2(506, 900));
    // Framing again must not move the camera. The lowered picture's shape is 506 / 900 = 0.5622
    // against the screen's 0.5625, and EXPECT_FLOAT_EQ allows only 4 units in the last place, so a
    // distance worked out from the screen's shape would show even though the two are close.
    const float framed = framing->Distance();
    framing->Frame();
    EXPECT_FLOAT_EQ(framing->Distance(), framed) << "framed for the lowered picture before the first frame";

    // Every slot lies inside that picture.
    for (int slot = 0; slot < 25; ++slot) {
        // The depth is checked along with x and y because a point behind the camera can also
        // project to coordinates within the picture.
        const glm::vec3 point = camera->WorldToScreenPoint(S::IndexToPosition(slot));
        EXPECT_GT(point.z, 0.0f) << slot;
        EXPECT_TRUE(point.x > 0.0f && point.x < 506.0f && point.y > 0.0f && point.y < 900.0f) << slot;
    }
}

// A player's press on a tree, at the tree's point in the lowered picture, still picks it up.
TEST_F(DisplaySceneTest, APressOnATreeInTheLoweredPictureStillDragsIt) {
    SetEarlierRun(Record(Board({{6, 2}, {7, 2}}), 0, 0));
    GameScene game(*_store);
    game.Start();
    game.Step(1);
    auto* camera = game.Scene().FindObjectOfType<Platform::Camera>();
    // The points are pixels of the lowered picture, the same ones the pointer events below are
    // sent in; the depth is dropped.
    const auto pointOf = [&](int slot) {
        return glm::vec2(camera->WorldToScreenPoint(S::IndexToPosition(slot)));
    };

    game.Player().SendPress(pointOf(6));
    game.Step(1);
    // The pointer travels in tenths with a frame after each, so the game sees a drag and not a
    // jump. The tenth move already lies on slot 7's point, where the release follows.
    for (int step = 1; step <= 10; ++step) {
        game.Player().SendMove(pointOf(6) + (pointOf(7) - pointOf(6)) * (static_cast<float>(step) / 10.0f));
        game.Step(1);
    }
    game.Player().SendRelease(pointOf(7));
    game.Step(1);

    // -1 marks an empty slot: the tree has left 6, and two of level 2 have become one of level 3
    // in slot 7.
    EXPECT_EQ(game.Board()[6], -1);
    EXPECT_EQ(game.Board()[7], 3) << "the two merged";
}

// F12 reaches the game's Capture as a key event and writes the enlarged picture: four times the
// lowered 506 x 900, named after the local time of its frame.
TEST_F(DisplaySceneTest, F12WritesTheEnlargedScreenshotIntoTheDesktopsScreenShotsFolder) {
    Desktop desktop;
    GameScene game(*_store, Ticks("2026-03-07T09:05:03"));
    game.Player().Device().SetDesktopFolder(desktop.folder.Path());
    game.Start();
    game.Player().Backend().Push(
        {.Type = Platform::PlatformEvent::Kind::KeyDown, .Key = Platform::Key::Screenshot});
    // The pushed key waits in the backend until this step, which both handles it and saves the
    // file. One frame is a thirtieth of a second, so the name still carries second 03.
    game.Step(1);

    const std::filesystem::path file = desktop.Shots() / "SS-2026.03.07.09.05.03.png";
    ASSERT_TRUE(std::filesystem::exists(file)) << ::testing::PrintToString(ErrorsOf(_log));
    const auto picture = Platform::PngReader::Read(file, "shot", "shot.png", true);
    EXPECT_EQ(picture->Width(), 4 * 506);
    EXPECT_EQ(picture->Height(), 4 * 900);
    EXPECT_EQ(picture->Pixel(0, 0), glm::u8vec4(0, 0, 0, 0)) << "the background is transparent";
    EXPECT_THAT(ErrorsOf(_log), ::testing::IsEmpty());
}

// The log says what is true of the ScreenShots name: nothing there, or a file where the folder
// should be. Either way nothing is made or replaced, and the game goes on.
TEST_F(DisplaySceneTest, WithoutAScreenShotsFolderF12LogsWhatIsThereAndTheGameGoesOn) {
    struct Case {
        const char* Name;
        bool FileInItsPlace;
        std::string Says;
    };
    for (const Case& c : {Case{"nothing", false, " does not exist"},
                          Case{"a file of that name", true, " is a file, not a folder"}}) {
        SCOPED_TRACE(c.Name);
        // The log belongs to the fixture and would carry the first case's error into the second,
        // where exactly one is expected.
        _log.Clear();
        _store = Platform::PreferenceStore::OpenInMemory();
        Platform::TempFolder desktop;
        const std::filesystem::path shots = desktop.Path() / "ScreenShots";
        if (c.FileInItsPlace) {
            desktop.Write("ScreenShots", "notes");
        }
        GameScene game(*_store);
        game.Player().Device().SetDesktopFolder(desktop.Path());
        game.Start();
        game.Player().Backend().Push(
            {.Type = Platform::PlatformEvent::Kind::KeyDown, .Key = Platform::Key::Screenshot});

        // Step returns the number of frames it ran, so 3 of 3 shows that the failed screenshot did
        // not stop the game. The single error below also shows that one key press makes one
        // attempt, not one per frame.
        EXPECT_EQ(game.Step(3), 3);
        const std::vector<std::string> errors = ErrorsOf(_log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(" was not saved: " + shots.string() + c.Says));
        EXPECT_EQ(std::filesystem::exists(shots), c.FileInItsPlace) << "no folder is made";
        if (c.FileInItsPlace) {
            EXPECT_EQ(desktop.Read("ScreenShots"), "notes") << "the file is left as it was";
        }
    }
}

// The player learns what became of a screenshot from a toast, whether F12 or the settings' button
// took it: the file's name, or why there is none, in the game's language.
class ScreenshotToastSceneTest : public DisplaySceneTest {
protected:
    // The cases switch the language, which Translator holds statically, so tests before and after
    // this one must not share it.
    ScreenshotToastSceneTest() { Translator::ResetForTests(); }
    ~ScreenshotToastSceneTest() override { Translator::ResetForTests(); }

    // The toasts on the screen now, by their text.
    static std::vector<std::string> ShownToasts(GameScene& game) {
        std::vector<std::string> texts;
        // The texts are read from the Info objects the scene finds, so a toast counts as gone only
        // when this search no longer returns it.
        for (Info* info : game.Scene().FindObjectsOfType<Info>(true)) {
            texts.push_back(info->GameObject().GetComponentInChildren<Platform::Ui::Text>()->String());
        }
        return texts;
    }
};

TEST_F(ScreenshotToastSceneTest, SaysTheFilesNameOrWhyThereIsNoneInTheGamesLanguage) {
    // FileNameTaken puts a folder under the very name the picture would get, and Unknown gives the
    // device an empty desktop path. The other two differ only in whether ScreenShots exists.
    enum class Desk { WithShotsFolder, WithoutShotsFolder, FileNameTaken, Unknown };
    enum class Via { F12, SettingsButton };
    struct Case {
        const char* Name;
        Desk Desktop;
        Via Taken;
        const char* Language;
        // Key is looked up in the case's language to make the expected toast, and Detail is
        // appended as it stands: a line break and the file's name after a success, nothing after a
        // failure.
        std::string Key;
        std::string Detail;
    };
    const std::string name = "SS-2026.03.07.09.05.03.png";
    const Case cases[] = {
        {"saved by F12", Desk::WithShotsFolder, Via::F12, "en", "screenshot_saved", "\n" + name},
        {"saved by the button, in German", Desk::WithShotsFolder, Via::SettingsButton, "de",
         "screenshot_saved", "\n" + name},
        {"no ScreenShots folder", Desk::WithoutShotsFolder, Via::F12, "en", "screenshot_no_folder", ""},
        {"no ScreenShots folder, in German", Desk::WithoutShotsFolder, Via::SettingsButton, "de",
         "screenshot_no_folder", ""},
        {"the file cannot be written", Desk::FileNameTaken, Via::F12, "en", "screenshot_failed", ""},
        {"the file cannot be written, in German", Desk::FileNameTaken, Via::F12, "de", "screenshot_failed",
         ""},
        {"no desktop folder", Desk::Unknown, Via::SettingsButton, "en", "screenshot_no_desktop", ""},
        {"no desktop folder, in German", Desk::Unknown, Via::F12, "de", "screenshot_no_desktop", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Translator::ResetForTests();
        _log.Clear();
        Desktop desktop;
        if (c.Desktop == Desk::WithoutShotsFolder) {
            std::filesystem::remove(desktop.Shots());
        } else if (c.Desktop == Desk::FileNameTaken) {
            // A folder of that name blocks the write whatever the user's permissions, which a
            // read-only folder would not do for an administrator.
            std::filesystem::create_directory(desktop.Shots() / name);
        }
        GameScene game(*_store, Ticks("2026-03-07T09:05:03"));
        game.Player().Device().SetDesktopFolder(c.Desktop == Desk::Unknown ? std::filesystem::path{}
                                                                           : desktop.folder.Path());
        // The language is set before Start, so the scene comes up in it and the toast needs no
        // switch of language during play.
        game.Player().Device().SetSystemLanguage(c.Language);
        game.Start();
        game.Step(1);
        if (c.Taken == Via::F12) {
            SceneWidgets::PressKey(game, Platform::Key::Screenshot);
        } else {
            SceneWidgets::Click(game, "SettingsButton");
            SceneWidgets::Click(game, "ScreenshotButton");
        }
        game.Step(1);

        const std::string text = Translator::Translate(c.Key) + c.Detail;
        // The expected text comes from the same Translator the game uses, so this line shows that
        // it really is the case's language and not a fallback. at() throws if the language lacks
        // the key.
        EXPECT_EQ(Translator::DictForLanguage(c.Language).at(c.Key), Translator::Translate(c.Key));
        EXPECT_THAT(ShownToasts(game), ::testing::ElementsAre(text));
        // A regular file is asked for, not mere existence: in the FileNameTaken case something of
        // that name does exist, but it is the folder made above.
        EXPECT_EQ(std::filesystem::is_regular_file(desktop.Shots() / name), c.Key == "screenshot_saved");
        // Two seconds later it has gone like any toast.
        game.Step(61);
        // 61 frames at thirty a second are just over two seconds, one frame past the toast's time.
        EXPECT_THAT(ShownToasts(game), ::testing::IsEmpty());
    }
}

// Where the platform offers downloads (the browser), the screenshot is offered there and the desktop
// is left alone, even one with a ScreenShots folder; a refused offer is a failure like any other.
class RecordedDownloads : public Platform::DownloadOffer {
public:
    void Offer(const std::string& fileName, std::string_view mimeType,
               std::span<const std::uint8_t> bytes) override {
        // The refusal comes before anything is recorded, so a refused offer leaves the list empty.
        if (refuse) {
            throw Platform::GameError("SecurityError: downloads are blocked");
        }
        // The type and the bytes arrive as views into the caller's memory, so they are copied here
        // to be readable after the call has returned.
        offers.push_back({fileName, std::string(mimeType), {bytes.begin(), bytes.end()}});
    }

    struct File {
        std::string Name;
        std::string Type;
        std::vector<std::uint8_t> Bytes;
    };
    std::vector<File> offers;
    bool refuse = false;
};

TEST_F(ScreenshotToastSceneTest, WhereDownloadsAreOfferedTheScreenshotIsOneAndTheDesktopIsLeftAlone) {
    enum class Via { F12, SettingsButton };
    struct Case {
        const char* Name;
        Via Taken;
        bool DesktopKnown;
        bool Refused;
        const char* Language;
    };
    const std::string name = "SS-2026.03.07.09.05.03.png";
    const Case cases[] = {
        {"by the button, no desktop known", Via::SettingsButton, false, false, "en"},
        {"by F12, beside a desktop with ScreenShots, in German", Via::F12, true, false, "de"},
        {"the browser refuses it", Via::SettingsButton, false, true, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Translator::ResetForTests();
        _log.Clear();
        Desktop desktop;
        // The game is handed a reference to this object, which is therefore declared first and
        // outlives it.
        RecordedDownloads downloads;
        downloads.refuse = c.Refused;
        GameScene game(*_store, downloads, Ticks("2026-03-07T09:05:03"));
        game.Player().Device().SetDesktopFolder(c.DesktopKnown ? desktop.folder.Path()
                                                               : std::filesystem::path{});
        game.Player().Device().SetSystemLanguage(c.Language);
        game.Start();
        game.Step(1);
        if (c.Taken == Via::F12) {
            SceneWidgets::PressKey(game, Platform::Key::Screenshot);
        } else {
            SceneWidgets::Click(game, "SettingsButton");
            SceneWidgets::Click(game, "ScreenshotButton");
        }
        game.Step(1);

        // The ScreenShots folder exists in all three cases, even where the device is not told of
        // the desktop, so a picture written there by any route would show.
        EXPECT_TRUE(std::filesystem::is_empty(desktop.Shots())) << "nothing on the desktop";
        if (c.Refused) {
            EXPECT_THAT(ShownToasts(game),
                        ::testing::ElementsAre(Translator::Translate("screenshot_failed")));
            const std::vector<std::string> errors = ErrorsOf(_log);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0],
                        HasSubstr(name + " was not offered: SecurityError: downloads are blocked"));
            // The rest of the loop looks at an offer that went through, and a refused one left
            // nothing to decode.
            continue;
        }
        EXPECT_THAT(ShownToasts(game),
                    ::testing::ElementsAre(Translator::Translate("screenshot_saved") + "\n" + name));
        EXPECT_THAT(ErrorsOf(_log), ::testing::IsEmpty());
        ASSERT_EQ(downloads.offers.size(), 1u);
        const RecordedDownloads::File& offered = downloads.offers[0];
        EXPECT_EQ(offered.Name, name) << "a bare name: the browser has no ScreenShots folder";
        EXPECT_EQ(offered.Type, "image/png");
        // Decoded whole: four times the lowered 506 x 900, transparent where nothing is drawn.
        Platform::TempFolder read;
        // PngReader takes a file, so the bytes go through a temporary one. The view is given its
        // length because PNG data holds zero bytes, at which a plain C string would end.
        const std::filesystem::path file =
            read.Write("shot.png", std::string_view(reinterpret_cast<const char*>(offered.Bytes.data()),
                                                    offered.Bytes.size()));
        const auto picture = Platform::PngReader::Read(file, "shot", "shot.png", true);
        EXPECT_EQ(picture->Width(), 4 * 506);
        EXPECT_EQ(picture->Height(), 4 * 900);
        EXPECT_EQ(picture->Pixel(0, 0), glm::u8vec4(0, 0, 0, 0));
    }
}

// --- Capture on a bare scene: the camera's size, the file's name, failures ------------------------

// A headless host with one camera of `size` pixels and a Capture; started, no frame yet.
class CaptureStage {
public:
    // The camera and the Capture are added before Start, so both are in the scene when it begins.
    // No frame is run, which leaves the clock at localTicks until a test steps it. The desktop may
    // be set afterwards, as the tests do, since it is needed only when a screenshot is saved.
    explicit CaptureStage(glm::ivec2 size, std::int64_t localTicks = Ticks("2026-03-07T09:05:03"))
        : _player(Platform::HeadlessOptions{
              .LocalTimeTicks = localTicks, .ScreenWidth = size.x, .ScreenHeight = size.y}) {
        camera = &_player.Scene().CreateObject("Camera").AddComponent<Platform::Camera>();
        camera->SetBackground(SkyBlue);
        capture = &_player.Scene().CreateObject("Capture").AddComponent<Capture>();
        _player.Start();
    }

    Platform::HeadlessPlayer& Player() { return _player; }
    void SetDesktop(const std::filesystem::path& folder) { _player.Device().SetDesktopFolder(folder); }

    // Neither black nor transparent, so a test can tell an untouched background from one that a
    // capture has cleared.
    static constexpr glm::vec4 SkyBlue{0.25f, 0.5f, 1.0f, 1.0f};
    // Both pointers refer to components owned by the scene inside _player, so they are good only
    // as long as the stage lives.
    Platform::Camera* camera = nullptr;
    Capture* capture = nullptr;

private:
    Platform::HeadlessPlayer _player;
};

TEST(Capture, AnEightHundredBySixHundredCameraAtScaleFourGivesATransparent3200By2400Picture) {
    Platform::LogCapture log;
    Desktop desktop;
    CaptureStage stage({800, 600});
    stage.SetDesktop(desktop.folder.Path());

    // UpScale is left at its default, which the expected size shows to be 4: 800 * 4 = 3200 and
    // 600 * 4 = 2400.
    stage.capture->SaveScreenshot();

    const auto picture =
        Platform::PngReader::Read(desktop.Shots() / "SS-2026.03.07.09.05.03.png", "shot", "shot.png", true);
    ASSERT_EQ(picture->Width(), 3200);
    ASSERT_EQ(picture->Height(), 2400);
    EXPECT_EQ(picture->Pixel(0, 0), glm::u8vec4(0, 0, 0, 0));
    // The far corner is checked as well as the first pixel, so a picture cleared only over the
    // camera's original 800 x 600 would fail.
    EXPECT_EQ(picture->Pixel(3199, 2399), glm::u8vec4(0, 0, 0, 0));
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Info,
                     "Screenshot saved as " + (desktop.Shots() / "SS-2026.03.07.09.05.03.png").string()));
}

struct NameCase {
    const char* LocalTime;
    const char* Name;
};

// "At20260307T090503": the local time's letters and digits.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << "At";
    for (const char* letter = c.LocalTime; *letter != '\0'; ++letter) {
        // googletest allows only letters, digits and underscores in a parameter's name, so the
        // dashes and colons are dropped. The cast keeps isalnum defined for a char that is
        // negative.
        if (std::isalnum(static_cast<unsigned char>(*letter)) != 0) {
            *out << *letter;
        }
    }
}

class CaptureFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CaptureFileName, IsTheLocalDateAndTimeWithTwoDigitsEachAndAFourDigitYear) {
    Desktop desktop;
    CaptureStage stage({8, 6}, Ticks(GetParam().LocalTime));
    stage.SetDesktop(desktop.folder.Path());
    // At scale 1 the picture is 8 x 6, which keeps these tests quick; only the name matters here.
    stage.capture->UpScale = 1;

    stage.capture->SaveScreenshot();

    // The whole folder is listed instead of asking for one path, so the match also proves that
    // nothing else was written beside the picture.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(desktop.Shots())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(names, ::testing::ElementsAre(GetParam().Name));
}

// The times cover digits that need a leading zero, the last second of a year, midnight on a leap
// day, a month and hour of two digits, and a year below 1000 that must still be written with four.
INSTANTIATE_TEST_SUITE_P(Times, CaptureFileName,
                         ::testing::Values(NameCase{"2026-03-07T09:05:03", "SS-2026.03.07.09.05.03.png"},
                                           NameCase{"2027-12-31T23:59:59", "SS-2027.12.31.23.59.59.png"},
                                           NameCase{"2028-02-29T00:00:00", "SS-2028.02.29.00.00.00.png"},
                                           NameCase{"2026-10-01T12:30:09", "SS-2026.10.01.12.30.09.png"},
                                           NameCase{"0999-01-02T01:02:03", "SS-0999.01.02.01.02.03.png"}),
                         ::testing::PrintToStringParamName());

// The clock the scene runs on names the file: a script's or a test's moved clock too.
TEST(Capture, TheNameFollowsTheScenesClockAsItRuns) {
    Desktop desktop;
    CaptureStage stage({8, 6});
    stage.SetDesktop(desktop.folder.Path());
    stage.capture->UpScale = 1;
    // One hour, one minute and one second take 09:05:03 to 10:06:04, and the thirty frames after
    // it add a second more, which gives the 10.06.05 in the name.
    stage.Player().Scene().Clock().MoveBySeconds(3600 + 60 + 1);
    stage.Player().Step(30);

    stage.capture->SaveScreenshot();

    EXPECT_TRUE(std::filesystem::exists(desktop.Shots() / "SS-2026.03.07.10.06.05.png"));
}

TEST(Capture, ReplacesAFileOfTheSameName) {
    Desktop desktop;
    const std::filesystem::path file = desktop.Shots() / "SS-2026.03.07.09.05.03.png";
    // The old file is over 4096 bytes and the new picture far smaller, so a write that did not cut
    // the file to its new length would fail the size check at the end. The stream is a temporary
    // and closes with this statement, before the capture writes.
    std::ofstream(file) << "an older file of that name, much longer than the picture will be... "
                        << std::string(4096, 'x');
    CaptureStage stage({8, 6});
    stage.SetDesktop(desktop.folder.Path());
    stage.capture->UpScale = 1;

    stage.capture->SaveScreenshot();

    const auto picture = Platform::PngReader::Read(file, "shot", "shot.png", true);
    EXPECT_EQ(picture->Width(), 8);
    EXPECT_LT(std::filesystem::file_size(file), 4096u);
}

TEST(Capture, AFailedWriteIsLoggedNamingTheFileAndWritesNothing) {
    Platform::LogCapture log;
    Desktop desktop;
    // A folder where the file should go: no file can be written under that name.
    const std::filesystem::path file = desktop.Shots() / "SS-2026.03.07.09.05.03.png";
    // The failure has to come from the last step, opening the file: the desktop and its
    // ScreenShots folder are both in order.
    std::filesystem::create_directory(file);
    CaptureStage stage({8, 6});
    stage.SetDesktop(desktop.folder.Path());

    stage.capture->SaveScreenshot();

    const std::vector<std::string> errors = ErrorsOf(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(file.string()));
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // The stage can still run a frame, so the error was logged and did not stop the game.
    EXPECT_EQ(stage.Player().Step(1), 1);
}

// A scale set in the scene that no renderer can draw, or none at all: one error, no file, the game
// goes on (a product past the int range must not wrap round to a small picture).
TEST(Capture, AScaleNoRendererCanDrawIsRefusedWithAnError) {
    struct Case {
        int UpScale;
        const char* Message;
    };
    // With a camera of 8 x 6, a scale of 2049 asks for 16392 x 12294 pixels. 1 << 30 asks for 8 *
    // 1073741824 = 8589934592 across; in 32 bits that product would wrap to 0, so the message must
    // show the size worked out in a wider type.
    for (const Case& c : {Case{0, "UpScale must be 1 or more, not 0"}, Case{-3, "UpScale must be 1 or more"},
                          Case{2049, "larger than any renderer draws"},
                          Case{1 << 30, "a screenshot of 8589934592 x 6442450944 pixels"}}) {
        SCOPED_TRACE(c.UpScale);
        Platform::LogCapture log;
        Desktop desktop;
        CaptureStage stage({8, 6});
        stage.SetDesktop(desktop.folder.Path());
        stage.capture->UpScale = c.UpScale;

        stage.capture->SaveScreenshot();

        const std::vector<std::string> errors = ErrorsOf(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(c.Message));
        EXPECT_TRUE(std::filesystem::is_empty(desktop.Shots()));
        EXPECT_EQ(stage.Player().Step(1), 1);
    }
}

TEST(Capture, WithoutAKnownDesktopFolderItLogsAndWritesNowhere) {
    Platform::LogCapture log;
    Platform::TempFolder here;
    const std::filesystem::path before = std::filesystem::current_path();
    // An empty desktop path joined with "ScreenShots" would be relative to the working directory.
    // The test moves there and makes such a folder, so a picture saved that way would be found.
    std::filesystem::current_path(here.Path());
    std::filesystem::create_directory("ScreenShots");
    CaptureStage stage({8, 6});
    stage.SetDesktop({});

    stage.capture->SaveScreenshot();

    EXPECT_TRUE(std::filesystem::is_empty(here.Path() / "ScreenShots")) << "not beside the game";
    // The working directory belongs to the whole process, so it is put back before the ASSERT
    // below, which would leave the function early and pass the temporary folder on to later tests.
    std::filesystem::current_path(before);
    const std::vector<std::string> errors = ErrorsOf(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("ScreenShots/SS-2026.03.07.09.05.03.png"));
    EXPECT_THAT(errors[0], HasSubstr("no desktop folder"));
}

TEST(Capture, LeavesTheCameraAsItWasButForATransparentBackground) {
    Desktop desktop;
    CaptureStage stage({8, 6});
    stage.SetDesktop(desktop.folder.Path());
    // A mode that clears nothing is set so that the check afterwards has something to tell apart:
    // a capture with a transparent background needs a cleared picture, and the mode must then be
    // back.
    stage.camera->SetClearMode(Platform::ClearMode::Nothing);

    stage.capture->SaveScreenshot();

    EXPECT_EQ(stage.camera->Target(), nullptr) << "the screen again";
    EXPECT_EQ(stage.camera->ClearMode(), Platform::ClearMode::Nothing);
    EXPECT_EQ(stage.camera->Background(), glm::vec4(0.0f)) << "the background colour stays transparent";
}

TEST(Capture, WithoutAlphaBackgroundTheCamerasClearModeAndBackgroundAreUntouched) {
    // Both rounds share one desktop and one file name, so the second picture replaces the first,
    // and the one read after the loop was taken with ClearMode::Nothing.
    Desktop desktop;
    for (const Platform::ClearMode mode : {Platform::ClearMode::SolidColour, Platform::ClearMode::Nothing}) {
        CaptureStage stage({8, 6});
        stage.SetDesktop(desktop.folder.Path());
        stage.capture->AlphaBackground = false;
        stage.camera->SetClearMode(mode);

        stage.capture->SaveScreenshot();

        EXPECT_EQ(stage.camera->ClearMode(), mode);
        EXPECT_EQ(stage.camera->Background(), CaptureStage::SkyBlue);
        EXPECT_EQ(stage.camera->Target(), nullptr);
    }
    // The picture was cleared with the camera's own colour.
    const auto picture =
        Platform::PngReader::Read(desktop.Shots() / "SS-2026.03.07.09.05.03.png", "shot", "shot.png", true);
    // The stage's width of 8 at the default scale of 4.
    EXPECT_EQ(picture->Width(), 32);
}

// The frame after a capture draws to the screen as before: the screen's picture, not the capture's.
TEST(Capture, TheNextFrameDrawsOnTheScreenAgain) {
    Desktop desktop;
    CaptureStage stage({8, 6});
    stage.SetDesktop(desktop.folder.Path());
    // With an alpha background the capture would leave the camera's background transparent;
    // turning it off keeps the colours set here as the only ones in play.
    stage.capture->AlphaBackground = false;
    stage.Player().Step(1);
    stage.camera->SetBackground({1.0f, 0.0f, 0.0f, 1.0f});

    stage.Player().Backend().Push(
        {.Type = Platform::PlatformEvent::Kind::KeyDown, .Key = Platform::Key::Screenshot});
    stage.Player().Step(1);
    // Each frame has a colour of its own: blue, then red with the screenshot, then green. A last
    // frame that is still red would mean the camera had not gone back to drawing on the screen.
    stage.camera->SetBackground({0.0f, 1.0f, 0.0f, 1.0f});
    stage.Player().Step(1);

    // Without a screenshot the rest would pass and prove nothing, so the test stops here if none
    // was saved.
    ASSERT_FALSE(std::filesystem::is_empty(desktop.Shots())) << "F12 took the screenshot";
    const Platform::Texture2D frame = stage.Player().Host().LastFrame();
    EXPECT_EQ(frame.Width(), 8);
    EXPECT_EQ(frame.GetPixel(4, 3), glm::u8vec4(0, 255, 0, 255));
}

} // namespace
