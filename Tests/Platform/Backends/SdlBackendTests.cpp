#include "Platform/Assets/PngReader.h"
#include "Platform/Assets/Sprite.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Host/Host.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Texture2D.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Ui/GlRenderer.h"
#include "Tests/Platform/TempFolder.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Platform::Host;
using Platform::PlatformEvent;
using Kind = Platform::PlatformEvent::Kind;
using namespace std::chrono_literals;

// Saves as the game does: a value written and flushed at every pause.
class PauseSaver : public Platform::ComponentOf<PauseSaver> {
protected:
    void OnPause() override {
        Scene().Preferences().SetInt("Pauses", Scene().Preferences().GetInt("Pauses", 0) + 1);
        EXPECT_TRUE(Scene().Preferences().Flush());
    }
};

// Real time that moves only when the host sleeps or the test says so.
struct SteppedClock {
    Platform::WallClock::TimePoint Now{};

    // Both functions capture this object and not a copy of the time, so it must stay where it is
    // and outlive whoever holds the clock. Sleeping jumps straight to the wanted time, and the
    // maximum keeps a deadline already past from turning time back.
    Platform::WallClock Clock() {
        return {.Now = [this] { return Now; },
                .SleepUntil = [this](Platform::WallClock::TimePoint until) { Now = std::max(Now, until); }};
    }
};

// The game's host on the SDL backend, on the offscreen driver: no window ever opens on a desktop.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL chooses its video driver when video is initialised, so the hint has to be set before
        // the backend is made.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The final 0 leaves a value already in the environment as it is, so a run can still name
        // another driver.
        setenv("ALSOFT_DRIVERS", "null", 0);
        Platform::SdlBackendOptions backendOptions;
        backendOptions.Clock = _clock.Clock();
        // The flag is copied into the options here, so a derived fixture has to set it before
        // SetUp runs.
        backendOptions.GameSwitchesFullScreen = _gameSwitchesFullScreen;
        Platform::HostOptions hostOptions;
        hostOptions.Clock = _clock.Clock();
        hostOptions.Preferences = _store.get();
        _host = std::make_unique<Host>(std::make_unique<Platform::SdlBackend>(backendOptions), hostOptions);
        // The host owns the backend; this is only a typed view of it, good for as long as the host
        // lives. The cast holds because the line above passed in an SdlBackend.
        _backend = &static_cast<Platform::SdlBackend&>(_host->Backend());
        _host->Scene().CreateObject("Saver").AddComponent<PauseSaver>();
        Platform::Camera& camera = _host->Scene().CreateObject("Camera").AddComponent<Platform::Camera>();
        camera.SetBackground({0.2f, 0.4f, 0.6f, 1.0f});
        _host->Start();
        // What the window sent about itself at its opening.
        Poll();
    }

    // Asks the backend directly, without running a frame of the host, so a test sees the
    // translated events themselves.
    std::vector<PlatformEvent> Poll() {
        std::vector<PlatformEvent> events;
        _backend->PollEvents(events);
        return events;
    }

    // SDL_PushEvent gives 1 for a queued event and 0 for one the event filter took. Events the
    // filter keeps for itself therefore can't go through this helper. A failed assertion leaves
    // only this function; the test goes on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0,
                                 Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    static SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    // SDL gives finger positions as fractions of the window, 0 to 1, where mouse events carry
    // window points.
    static SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 7, SDL_TouchID touch = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = touch;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }

    static SDL_Event Window(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    static SDL_Event OfType(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        return event;
    }

    // A desktop's window by default: the player switches full screen, not the game.
    bool _gameSwitchesFullScreen = false;
    // Members are destroyed in reverse order, so the host goes before the store and the clock it
    // was given pointers to. Keep both declared above it.
    SteppedClock _clock;
    std::unique_ptr<Platform::PreferenceStore> _store = Platform::PreferenceStore::OpenInMemory();
    std::unique_ptr<Host> _host;
    Platform::SdlBackend* _backend = nullptr;
};

// Positions are scaled floats, so each coordinate may be off by less than a thousandth of a pixel.
MATCHER_P2(IsEvent, kind, position, "") {
    return arg.Type == kind && std::abs(arg.Position.x - position.x) < 1e-3f &&
           std::abs(arg.Position.y - position.y) < 1e-3f;
}

TEST_F(SdlBackendTest, TheScreenTakesTheDrawableSizeBeforeTheFirstFrame) {
    EXPECT_EQ(_backend->WindowPoints(), glm::ivec2(540, 960));
    EXPECT_EQ(_host->Screen().Width(), _backend->DrawableSize().x);
    EXPECT_EQ(_host->Screen().Height(), _backend->DrawableSize().y);
}

TEST_F(SdlBackendTest, TheScreenFollowsTheWindowsSize) {
    SDL_SetWindowSize(_backend->Window().Window(), 300, 500);
    // The new size arrives as a window event, so the screen takes it at this poll, with no frame
    // run.
    Poll();
    EXPECT_EQ(_host->Screen().Width(), _backend->DrawableSize().x);
    EXPECT_EQ(_host->Screen().Height(), _backend->DrawableSize().y);
    EXPECT_EQ(_backend->DrawableSize(), glm::ivec2(300, 500));
}

TEST_F(SdlBackendTest, F11SwitchesFullScreenOnAndOff) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    Push(key);
    Poll();
    EXPECT_TRUE(_backend->FullScreen());
    // The same press is sent again marked as a key repeat, and must change nothing. The third push
    // clears the mark and counts as a new press, so full screen goes on, stays on, then off.
    key.key.repeat = 1;
    Push(key);
    Poll();
    EXPECT_TRUE(_backend->FullScreen()) << "a held key switches once";
    key.key.repeat = 0;
    Push(key);
    Poll();
    EXPECT_FALSE(_backend->FullScreen());
}

// The game asks for full screen through the screen at its start; a desktop window stays a window,
// and F11 is still the player's.
TEST_F(SdlBackendTest, ADesktopWindowStaysAsThePlayerHasItWhateverTheGameWishes) {
    _host->Step(1);
    _host->Screen().SetResolution(270, 480, true);
    _host->Step(1);
    EXPECT_FALSE(_backend->FullScreen());
    _backend->SetFullScreen(true);
    // The wish turns from true to false here, so a backend that followed the game would leave full
    // screen at the next step.
    _host->Screen().SetResolution(270, 480, false);
    _host->Step(1);
    EXPECT_TRUE(_backend->FullScreen()) << "the game's wish does not undo the player's";
}

// On a phone the game owns the screen: the window follows its wish at the next frame.
class PhoneSdlBackendTest : public SdlBackendTest {
protected:
    // Googletest constructs the fixture before it calls SetUp, which reads the flag; set in a
    // test's body it would come too late.
    PhoneSdlBackendTest() { _gameSwitchesFullScreen = true; }
};

TEST_F(PhoneSdlBackendTest, TheWindowFollowsTheGamesWishForFullScreen) {
    _host->Step(1);
    EXPECT_FALSE(_backend->FullScreen());
    _host->Screen().SetResolution(270, 480, true);
    _host->Step(1);
    EXPECT_TRUE(_backend->FullScreen());
    _host->Screen().SetResolution(270, 480, false);
    _host->Step(1);
    EXPECT_FALSE(_backend->FullScreen());
}

// Window points reach the game in the pixels of the rendering resolution, half the window's here.
TEST_F(SdlBackendTest, TheLeftMouseButtonIsThePointer) {
    _host->Screen().SetResolution(270, 480, false);
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    Push(MouseMotion(120, 240));
    Push(MouseButton(SDL_MOUSEBUTTONUP, 140, 280));
    // With the button up a motion is no pointer event, and the right button never starts one, so
    // these last two pushes add nothing to the list.
    Push(MouseMotion(160, 300));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));

    EXPECT_THAT(Poll(), ::testing::ElementsAre(IsEvent(Kind::PointerDown, glm::vec2(50, 100)),
                                               IsEvent(Kind::PointerMove, glm::vec2(60, 120)),
                                               IsEvent(Kind::PointerUp, glm::vec2(70, 140))));
}

// SDL's stand-ins for the other kind of input would make one touch two pointers.
TEST_F(SdlBackendTest, MouseEventsMadeFromTouchAndTouchEventsMadeFromTheMouseAreIgnored) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID));
    Push(MouseMotion(120, 240, SDL_TOUCH_MOUSEID));
    Push(MouseButton(SDL_MOUSEBUTTONUP, 140, 280, SDL_TOUCH_MOUSEID));
    Push(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID));
    Push(Finger(SDL_FINGERUP, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID));

    EXPECT_TRUE(Poll().empty());
}

TEST_F(SdlBackendTest, TheFirstFingerIsThePointerAndOthersAreNot) {
    _host->Screen().SetResolution(270, 480, false);
    // Finger 7 holds the pointer from its press to its release; the second finger and the mouse
    // press in between are dropped whole, their moves and releases too.
    Push(Finger(SDL_FINGERDOWN, 0.5f, 0.25f, 7));
    Push(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    Push(Finger(SDL_FINGERMOTION, 0.1f, 0.1f, 8));
    Push(Finger(SDL_FINGERMOTION, 0.5f, 0.5f, 7));
    Push(Finger(SDL_FINGERUP, 0.9f, 0.9f, 8));
    Push(Finger(SDL_FINGERUP, 1.0f, 0.5f, 7));

    // Fractions are scaled by the rendering resolution: 0.5 of 270 is 135 and 0.25 of 480 is 120.
    // A finger at 1.0 gives 270, the full width, not the last pixel's 269.
    EXPECT_THAT(Poll(), ::testing::ElementsAre(IsEvent(Kind::PointerDown, glm::vec2(135, 120)),
                                               IsEvent(Kind::PointerMove, glm::vec2(135, 240)),
                                               IsEvent(Kind::PointerUp, glm::vec2(270, 240))));
}

TEST_F(SdlBackendTest, TheWheelTurnsWhereTheMouseIs) {
    _host->Screen().SetResolution(270, 480, false);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise amount is filled in, so the expected amounts must come from it and not from
    // the whole-step field.
    wheel.wheel.preciseY = -1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    wheel.wheel.mouseX = 200;
    wheel.wheel.mouseY = 400;
    Push(wheel);
    // A flipped wheel reports its amount with the opposite sign, so the same -1.5 has to come out
    // as 1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);

    const std::vector<PlatformEvent> events = Poll();
    ASSERT_THAT(events, ::testing::ElementsAre(IsEvent(Kind::PointerWheel, glm::vec2(100, 200)),
                                               IsEvent(Kind::PointerWheel, glm::vec2(100, 200))));
    EXPECT_FLOAT_EQ(events[0].Amount, -1.5f);
    EXPECT_FLOAT_EQ(events[1].Amount, 1.5f);
}

// The offscreen driver never minimises, so the window's events are pushed as the system sends them.
TEST_F(SdlBackendTest, MinimisingPausesRestoringResumesAndClosingQuitsOnce) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    // Closing a window can bring both a close event and SDL_QUIT; together they must give a single
    // Quit. Likewise, losing focus and being minimised give a single Pause.
    Push(Window(SDL_WINDOWEVENT_CLOSE));
    Push(OfType(SDL_QUIT));

    std::vector<Kind> kinds;
    for (const PlatformEvent& event : Poll()) {
        kinds.push_back(event.Type);
    }
    // A press hidden by minimising is let go before the pause.
    EXPECT_THAT(kinds, ::testing::ElementsAre(Kind::PointerDown, Kind::PointerUp, Kind::Pause, Kind::Resume,
                                              Kind::Quit));
}

TEST_F(SdlBackendTest, QuitFromTheSystemEndsTheRunAndSaves) {
    Push(OfType(SDL_QUIT));
    // Run gets no frame count here, so it is the queued quit that ends it.
    EXPECT_EQ(_host->Run(), Host::Ending::Saved);
    EXPECT_TRUE(_host->HasQuit());
}

// A phone may stop the app as soon as the filter returns: the pause and its save are done by then,
// and the event never reaches the queue to be handled twice.
TEST_F(SdlBackendTest, GoingToTheBackgroundPausesAndSavesBeforeTheEventReturns) {
    SDL_Event background = OfType(SDL_APP_WILLENTERBACKGROUND);
    // A result of 0 means the filter took the event during the call, so the checks below need no
    // poll.
    EXPECT_EQ(SDL_PushEvent(&background), 0);

    EXPECT_TRUE(_host->Paused());
    EXPECT_EQ(_store->GetInt("Pauses", 0), 1);
    EXPECT_FALSE(_store->HasUnflushedChanges());

    SDL_Event foreground = OfType(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(SDL_PushEvent(&foreground), 0);
    EXPECT_FALSE(_host->Paused());
    EXPECT_TRUE(Poll().empty());
    // The resumed host must run frames again, and Step returns how many it ran.
    EXPECT_EQ(_host->Step(1), 1);

    SDL_Event terminating = OfType(SDL_APP_TERMINATING);
    EXPECT_EQ(SDL_PushEvent(&terminating), 0);
    EXPECT_TRUE(_host->HasQuit());
}

// Frames last their real time, from the host's pacing here, but a long stall counts as one long
// frame only, so that game time does not jump.
TEST_F(SdlBackendTest, FramesLastTheirRealTimeUpToTheLongestFrame) {
    // Step doesn't sleep, so the stepped clock stands still and frames take no time. Run paces
    // itself by sleeping, which moves the clock a sixtieth of a second a frame.
    EXPECT_EQ(_host->Step(3), 3);
    EXPECT_NEAR(_host->Scene().Time().DeltaTime(), 0.0f, 1e-5f) << "unpaced steps take no real time";

    _host->Run(4);
    EXPECT_NEAR(_host->Scene().Time().DeltaTime(), 1.0f / 60.0f, 1e-4f);
}

TEST_F(SdlBackendTest, ALongStallCountsAsTheLongestFrameOnly) {
    EXPECT_EQ(_host->Step(1), 1);
    const double before = _host->Scene().Time().GameTime();
    _clock.Now += 5s;
    EXPECT_EQ(_host->Step(1), 1);
    // Of the 5 s stall only 0.25 s, the longest frame, reaches game time.
    EXPECT_NEAR(_host->Scene().Time().GameTime() - before, 0.25, 1e-9);
}

TEST_F(SdlBackendTest, TheLastFrameIsReadAsTheWindowShowedIt) {
    // Before any frame has been drawn there is no picture to read, and asking for one throws.
    EXPECT_THROW(_host->LastFrame(), Platform::GameError);
    _host->Step(3);

    const Platform::Texture2D picture = _host->LastFrame();

    EXPECT_EQ(picture.Width(), _backend->DrawableSize().x);
    EXPECT_EQ(picture.Height(), _backend->DrawableSize().y);
    const glm::u8vec4 pixel = picture.GetPixel(picture.Width() / 2, picture.Height() / 2);
    // The camera's background of 0.2, 0.4 and 0.6 times 255 gives 51, 102 and 153; 2 either way
    // allows for rounding in drawing and reading back.
    EXPECT_NEAR(pixel.x, 51, 2);
    EXPECT_NEAR(pixel.y, 102, 2);
    EXPECT_NEAR(pixel.z, 153, 2);

    const Platform::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "shot.png";
    picture.WritePng(file);
    // Reading the file back with the game's own PNG reader checks that writer and reader agree on
    // the size and on a pixel's colour.
    const auto decoded = Platform::PngReader::Read(file, "shot", "shot.png", true);
    EXPECT_EQ(decoded->Width(), picture.Width());
    EXPECT_EQ(decoded->Height(), picture.Height());
    EXPECT_EQ(decoded->Pixel(3, 5), picture.GetPixel(3, 5));
}

// This machine's GL is llvmpipe: the window takes the lighter frame there, and the full look when
// the options ask for it there too.
TEST(SdlBackendSoftwareGlTest, TheSceneGoesWithoutMultisamplingOnASoftwareGl) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    setenv("ALSOFT_DRIVERS", "null", 0);
    Platform::LogCapture log;
    {
        Platform::SdlBackend backend;
        ASSERT_TRUE(backend.Window().DrawsInSoftware()) << backend.Window().RendererName();
        EXPECT_EQ(backend.Renderer().Samples(), 0);
    }
    EXPECT_TRUE(std::any_of(log.Entries().begin(), log.Entries().end(), [](const Platform::LogEntry& entry) {
        return entry.Level == Platform::LogLevel::Info && entry.Text.starts_with("The GL draws in software");
    }));
    Platform::SdlBackendOptions fullLook;
    fullLook.SoftwareSamples = fullLook.Samples;
    Platform::SdlBackend backend(fullLook);
    EXPECT_EQ(backend.Renderer().Samples(), 4);
}

} // namespace
