#pragma once

#include "Platform/Core/Component.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>

namespace Platform {
class ComponentRegistry;
class Texture2D;
} // namespace Platform

// Large screenshots for the store pages and the press: the scene's camera drawn once into a picture
// UpScale times its own size, with a transparent background where nothing is drawn when
// AlphaBackground is set, written as "ScreenShots/SS-yyyy.MM.dd.HH.mm.ss.png" in the desktop
// folder; where the platform offers files as downloads (a browser) it is offered as
// "SS-yyyy.MM.dd.HH.mm.ss.png" instead. F12 takes one; a button can call SaveScreenshot too.
class Capture : public Platform::ComponentOf<Capture> {
public:
    // Set in the scene.
    int UpScale = 4;
    bool AlphaBackground = true;

    // Offers the enlarged picture as a download where the scene has a download offer; else writes
    // it, replacing a file of the same name. The ScreenShots folder must exist: it is not made,
    // since a folder appearing on the player's desktop would be a surprise. A failure is logged as
    // an error naming the file, and the game goes on. Either way a toast tells the player: the
    // file's name, or why there is none.
    void SaveScreenshot();

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnUpdate() override;

private:
    // The scene's first camera drawn into a picture of its pixel size times UpScale. The camera's
    // target and clear mode are as before afterwards; with AlphaBackground its background colour
    // stays transparent black.
    Platform::Texture2D Screenshot();
    // The camera's pixels times UpScale; raises GameError past what a renderer can draw.
    glm::ivec2 ScreenshotSize(glm::ivec2 cameraPixels) const;
    void OfferScreenshot(const std::string& fileName);
    void WriteScreenshot(const std::string& fileName);
    static void ShowSaved(const std::string& fileName);
    // "SS-yyyy.MM.dd.HH.mm.ss.png" at that local time.
    static std::string ScreenshotFileName(std::int64_t localTicks);
};
