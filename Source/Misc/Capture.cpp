/*
 * Takes a picture of the scene through its camera, larger than the screen, when the screenshot key
 * is pressed or SaveScreenshot is called. SaveScreenshot fixes the file name, then hands over to
 * OfferScreenshot or WriteScreenshot, depending on whether the scene has downloads. Both get the
 * pixels from Screenshot, which borrows the camera for one extra render and reports trouble by
 * throwing. They catch that, log it and show a toast, so a failed picture does not reach the frame
 * update as an exception.
 */
#include "Source/Misc/Capture.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Key.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Device/Device.h"
#include "Platform/Device/DownloadOffer.h"
#include "Platform/Device/Screen.h"
#include "Platform/Device/WhyNotAFolder.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/Texture2D.h"
#include "Source/Single/InfoMessages.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* ScreenshotFolder = "ScreenShots";
// A deep depth buffer: the enlarged picture should show no more depth fighting than the screen.
constexpr int ScreenshotDepthBits = 32;

// Puts the camera back as it was, even when drawing or reading back fails.
class BorrowedCamera {
public:
    // Must be constructed before the camera is changed, since it records the target and clear mode
    // found at that moment. The shared pointer also keeps the earlier target alive while another
    // one is in place.
    explicit BorrowedCamera(Platform::Camera& camera)
        : _camera(camera), _target(camera.Target()), _clearMode(camera.ClearMode()) {}
    ~BorrowedCamera() {
        _camera.SetTarget(_target);
        _camera.SetClearMode(_clearMode);
    }
    // A copy would put the camera back a second time, at whatever moment the copy was destroyed.
    BorrowedCamera(const BorrowedCamera&) = delete;
    BorrowedCamera& operator=(const BorrowedCamera&) = delete;

private:
    Platform::Camera& _camera;
    std::shared_ptr<Platform::RenderTexture> _target;
    Platform::ClearMode _clearMode;
};

} // namespace

void Capture::OnUpdate() {
    if (Scene().Keys().TakePress(Platform::Key::Screenshot)) {
        SaveScreenshot();
    }
}

glm::ivec2 Capture::ScreenshotSize(glm::ivec2 cameraPixels) const {
    // Multiplied in 64 bits: a scene's large UpScale must give a clear refusal, not an overflow.
    const std::int64_t width = std::int64_t{cameraPixels.x} * UpScale;
    const std::int64_t height = std::int64_t{cameraPixels.y} * UpScale;
    // One side over the limit is enough to refuse. Past this check both products fit the int casts
    // below: 1920 x 1080 at UpScale 4 gives 7680 x 4320.
    if (width > Platform::Screen::MaxDimension || height > Platform::Screen::MaxDimension) {
        throw Platform::GameError("a screenshot of " + std::to_string(width) + " x " +
                                  std::to_string(height) +
                                  " pixels is larger than any renderer draws (at most " +
                                  std::to_string(Platform::Screen::MaxDimension) + " a side)");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Every check that can refuse the picture comes before the camera is touched. It throws instead of
// returning an empty picture, so callers run it inside their try blocks.
Platform::Texture2D Capture::Screenshot() {
    Platform::Camera* camera = Scene().FindObjectOfType<Platform::Camera>();
    if (camera == nullptr) {
        throw Platform::GameError("the scene has no camera");
    }
    // ScreenshotSize tests only the upper limit, so a zero or negative factor has to be stopped
    // here.
    if (UpScale < 1) {
        throw Platform::GameError("UpScale must be 1 or more, not " + std::to_string(UpScale));
    }
    const glm::ivec2 size = ScreenshotSize(camera->PixelSize());
    // Declared outside the block below because the pixels must outlive the render target.
    Platform::Texture2D picture(size.x, size.y);
    {
        // Its target goes with this scope: a large one is freed as soon as it is read.
        auto target = std::make_shared<Platform::RenderTexture>(size.x, size.y, ScreenshotDepthBits);
        // Declared after the target, so it is destroyed first: the camera has its earlier target
        // back before this function lets go of the large one.
        const BorrowedCamera borrowed(*camera);
        camera->SetTarget(target);
        if (AlphaBackground) {
            // Clearing to a colour of alpha 0 leaves the pixels that nothing covers transparent in
            // the PNG.
            camera->SetClearMode(Platform::ClearMode::SolidColour);
            camera->SetBackground({0.0f, 0.0f, 0.0f, 0.0f});
        }
        camera->Render();
        // Read while the target still exists and before the camera is handed back.
        picture.ReadPixels(target->Surface(), {0, 0, size.x, size.y});
    }
    return picture;
}

void Capture::SaveScreenshot() {
    // The name is made once, before drawing, so that the file, the log lines and the toast agree
    // even if the render takes long.
    const std::string fileName = ScreenshotFileName(Scene().Clock().NowTicks());
    if (Scene().HasDownloads()) {
        OfferScreenshot(fileName);
    } else {
        WriteScreenshot(fileName);
    }
}

void Capture::OfferScreenshot(const std::string& fileName) {
    try {
        // Drawing, encoding and offering share one try block, so a failure in any of them ends in
        // the same log line and toast, and the return skips the success message.
        const std::vector<std::uint8_t> png = Screenshot().EncodePng();
        Scene().Downloads().Offer(fileName, "image/png", png);
        Platform::Log::Info("Screenshot offered as the download " + fileName);
    } catch (const std::exception& failure) {
        Platform::Log::Error("The screenshot " + fileName + " was not offered: " + failure.what());
        InfoMessages::ShowTranslated("screenshot_failed");
        return;
    }
    ShowSaved(fileName);
}

void Capture::WriteScreenshot(const std::string& fileName) {
    const std::filesystem::path& desktop = Scene().Device().DesktopFolder();
    const std::string name = std::string(ScreenshotFolder) + "/" + fileName;
    // Tested before the paths are joined: an empty desktop would leave the relative path
    // "ScreenShots", which resolves against the working directory.
    if (desktop.empty()) {
        Platform::Log::Error("The screenshot " + name + " was not saved: no desktop folder is known");
        InfoMessages::ShowTranslated("screenshot_no_desktop");
        return;
    }
    const std::filesystem::path folder = desktop / ScreenshotFolder;
    const std::filesystem::path file = folder / fileName;
    // A returned text is the reason the folder cannot be used, and it completes the log sentence
    // after the folder's path. Asking first avoids rendering a large picture that has nowhere to
    // go.
    if (const std::optional<std::string> notAFolder = Platform::WhyNotAFolder(folder)) {
        Platform::Log::Error("The screenshot " + file.string() + " was not saved: " + folder.string() + " " +
                             *notAFolder);
        InfoMessages::ShowTranslated("screenshot_no_folder");
        return;
    }
    try {
        // The picture is a temporary, released as soon as it has been written.
        Screenshot().WritePng(file);
        Platform::Log::Info("Screenshot saved as " + file.string());
    } catch (const std::exception& failure) {
        Platform::Log::Error("The screenshot " + file.string() + " was not saved: " + failure.what());
        InfoMessages::ShowTranslated("screenshot_failed");
        return;
    }
    ShowSaved(fileName);
}

void Capture::ShowSaved(const std::string& fileName) {
    // The file's own name on a line of its own: the folder is the one the player made, or the
    // browser's downloads. Appended rather than joined with +, on which g++ 12 warns falsely
    // (-Wrestrict) in Release.
    std::string detail(1, '\n');
    detail += fileName;
    InfoMessages::ShowTranslated("screenshot_saved", detail);
}

// The time goes down to whole seconds, so two screenshots within the same second get the same
// name.
std::string Capture::ScreenshotFileName(std::int64_t localTicks) {
    return "SS-" + Platform::Clock::LocalDateTimeText(localTicks, '.', '.', '.') + ".png";
}

void Capture::Register(Platform::ComponentRegistry& registry) {
    // The quoted names are registered separately from the C++ members, so renaming a member does
    // not change the name it is registered under.
    registry.Register<Capture>("Capture")
        .Field("UpScale", &Capture::UpScale)
        .Field("AlphaBackground", &Capture::AlphaBackground)
        .Operation("SaveScreenshot", &Capture::SaveScreenshot);
}
