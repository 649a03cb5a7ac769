#pragma once

namespace Platform {

class PreferenceStore;
class AssetLoader;
class Screen;
class Device;
class AudioDevice;
class CameraRenderer;
class PointerPhase;
class ContactPhase;
class BetweenFramesPhase;
class DownloadOffer;
namespace Ads {
struct AdServices;
}

// What the platform lends a scene, given to it once as a whole. Whoever gives them keeps them alive
// until the scene is gone: components still reach them from OnDestroy while the scene closes.
// A service left null is one that this scene goes without (a unit test's bare scene).
struct Services {
    PreferenceStore* Preferences = nullptr;
    AssetLoader* Assets = nullptr;
    Platform::Screen* Screen = nullptr;
    Platform::Device* Device = nullptr;
    AudioDevice* Audio = nullptr;
    // Draws a camera on demand (captures); null in a scene that draws nothing.
    CameraRenderer* Renderer = nullptr;
    PointerPhase* Pointer = nullptr;
    ContactPhase* Contacts = nullptr;
    // The ad networks and their key; null in a scene without ads.
    Ads::AdServices* Ads = nullptr;
    // Run by the frame loop after the platform events; null when nothing needs it.
    BetweenFramesPhase* BetweenFrames = nullptr;
    // Where files for the player are offered (a browser's downloads); null where they are written
    // into the desktop folder.
    DownloadOffer* Downloads = nullptr;
};

} // namespace Platform
