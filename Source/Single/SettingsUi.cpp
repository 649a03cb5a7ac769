/*
 * Holds two on/off choices and carries each change to three places: the preference store, the
 * audio channels and the toggles on screen. Creation loads the choices and sets the volumes, and
 * start draws the toggles. Later each toggle call flips its flag and repeats the save, apply and
 * draw steps. The two flags are the source for all of these, so they must change first.
 */
#include "Source/Single/SettingsUi.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Source/Locals/Translator.h"

// These names identify the saved values, so changing one makes existing players' choices read as
// never set.
const std::string SettingsUi::KeyMusicOn = "SettingsMusicOn";
const std::string SettingsUi::KeySoundOn = "SettingsSoundOn";

void SettingsUi::OnCreate() {
    _musicOn = ReadSetting(KeyMusicOn);
    _soundOn = ReadSetting(KeySoundOn);
    ApplyToSound();
}

void SettingsUi::OnStart() {
    ShowSettings();
}

void SettingsUi::ToggleMusic() {
    _musicOn = !_musicOn;
    KeepSetting(KeyMusicOn, _musicOn);
    ApplyToSound();
    ShowSettings();
}

void SettingsUi::ToggleSound() {
    _soundOn = !_soundOn;
    KeepSetting(KeySoundOn, _soundOn);
    ApplyToSound();
    ShowSettings();
}

// Without a preference store the setting counts as on, the same as a key never written. Any stored
// value other than 0 also reads as on.
bool SettingsUi::ReadSetting(const std::string& key) const {
    return !Scene().HasPreferences() || Scene().Preferences().GetInt(key, 1) != 0;
}

void SettingsUi::KeepSetting(const std::string& key, bool on) {
    // With no store the choice still takes effect, but lasts only as long as this component.
    if (!Scene().HasPreferences()) {
        return;
    }
    Platform::PreferenceStore& store = Scene().Preferences();
    store.SetInt(key, on ? 1 : 0);
    // A choice the player made by hand should survive a crash right after it.
    if (!store.Flush()) {
        Platform::Log::Warning("The setting " + key + " could not be saved yet");
    }
}

void SettingsUi::ApplyToSound() {
    if (!Scene().HasAudio()) {
        return;
    }
    Platform::AudioDevice& audio = Scene().Audio();
    // Both channels are written on every call, so one method serves start-up and either toggle.
    // Turning music off sets its volume to 0 and does not stop the track.
    audio.SetChannelVolume(Platform::AudioChannel::Music, _musicOn ? 1.0f : 0.0f);
    audio.SetChannelVolume(Platform::AudioChannel::Effects, _soundOn ? 1.0f : 0.0f);
}

void SettingsUi::ShowSettings() {
    ShowToggle(MusicToggle.Get(), MusicStateText.Get(), _musicOn);
    ShowToggle(SoundToggle.Get(), SoundStateText.Get(), _soundOn);
}

void SettingsUi::ShowToggle(Platform::Ui::Image* face, Platform::Ui::Text* label, bool on) {
    // Face and label are tested separately, so a toggle that has only one of them still shows its
    // state through that one.
    if (face != nullptr) {
        face->SetColour(on ? OnColour : OffColour);
    }
    if (label != nullptr) {
        label->SetString(Translator::Translate(on ? "on" : "off"));
    }
}

void SettingsUi::Register(Platform::ComponentRegistry& registry) {
    // The strings are the names by which scene data refers to these members, so a rename has to be
    // made on both sides.
    registry.Register<SettingsUi>("SettingsUi")
        .Field("SettingsPanel", &SettingsUi::SettingsPanel)
        .Field("MusicToggle", &SettingsUi::MusicToggle)
        .Field("MusicStateText", &SettingsUi::MusicStateText)
        .Field("SoundToggle", &SettingsUi::SoundToggle)
        .Field("SoundStateText", &SettingsUi::SoundStateText)
        .Field("OnColour", &SettingsUi::OnColour)
        .Field("OffColour", &SettingsUi::OffColour)
        .Operation("ToggleMusic", &SettingsUi::ToggleMusic)
        .Operation("ToggleSound", &SettingsUi::ToggleSound);
}
