#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <glm/vec4.hpp>
#include <string>

namespace Platform {
class ComponentRegistry;
class GameObject;
namespace Ui {
class Image;
class Text;
} // namespace Ui
} // namespace Platform

// The player's sound settings: music on or off, the other sounds on or off. Each is kept in the
// preference store (1 on, 0 off; on when never set) and applied to the audio device's channels at
// once and at start-up. The settings panel's toggles call ToggleMusic and ToggleSound; its close
// control (ClosePanelUi) also closes it on the back gesture, after any panel above it.
class SettingsUi : public Platform::ComponentOf<SettingsUi> {
public:
    static const std::string KeyMusicOn;
    static const std::string KeySoundOn;

    // Set in the scene: the panel, each toggle's face and its "on"/"off" label, and the faces'
    // colours for on and off.
    Platform::Ref<Platform::GameObject> SettingsPanel;
    Platform::Ref<Platform::Ui::Image> MusicToggle;
    Platform::Ref<Platform::Ui::Text> MusicStateText;
    Platform::Ref<Platform::Ui::Image> SoundToggle;
    Platform::Ref<Platform::Ui::Text> SoundStateText;
    glm::vec4 OnColour{0.36f, 0.68f, 0.27f, 1.0f};
    glm::vec4 OffColour{0.62f, 0.60f, 0.56f, 1.0f};

    bool MusicOn() const { return _musicOn; }
    bool SoundOn() const { return _soundOn; }
    void ToggleMusic();
    void ToggleSound();

    static void Register(Platform::ComponentRegistry& registry);

protected:
    // The stored settings reach the sound before anything plays.
    void OnCreate() override;
    void OnStart() override;

private:
    bool ReadSetting(const std::string& key) const;
    void KeepSetting(const std::string& key, bool on);
    void ApplyToSound();
    void ShowSettings();
    void ShowToggle(Platform::Ui::Image* face, Platform::Ui::Text* label, bool on);

    bool _musicOn = true;
    bool _soundOn = true;
};
