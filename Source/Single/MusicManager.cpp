/*
 * Plays the clips one after another in an endless round, beginning some ten seconds after the
 * start. OnCreate finds the audio source, OnStart prepares the playlist routine, and
 * StartMusicLater launches it after the wait.
 */
#include "Source/Single/MusicManager.h"

#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Source/SC/C.h"

#include <utility>
#include <vector>

void MusicManager::OnCreate() {
    _audioSource = Platform::Ref<Platform::AudioSource>(GameObject().GetComponent<Platform::AudioSource>());
    if (!_audioSource) {
        Platform::Log::Warning("MusicManager has no audio source of its own: no music plays");
    }
}

void MusicManager::OnStart() {
    // Must be filled before StartMusicLater gets to run, because that routine moves it out and
    // starts it.
    _playMusic = PlayMusicRoutine();
    StartRoutine(StartMusicLater());
}

Platform::Routine MusicManager::StartMusicLater() {
    co_await C::WaitFor10Seconds;
    StartRoutine(std::move(_playMusic));
}

Platform::Routine MusicManager::PlayMusicRoutine() {
    co_await C::WaitForFrame;
    // A track that could not be loaded (logged then) is left out.
    std::erase(Clips, nullptr);
    // An empty playlist plays nothing; neither does a manager without its source.
    if (Clips.empty() || !_audioSource) {
        co_return;
    }
    std::size_t index = 0;
    while (true) {
        _audioSource->SetClip(Clips[index]);
        _audioSource->Play(StartDelaySamples);
        // Polling begins only 2.5 s after Play, so even a shorter clip is not followed by the next
        // one sooner.
        co_await C::WaitFor2500MiliSecs;
        while (_audioSource && _audioSource->IsPlaying()) {
            co_await C::WaitForFrame;
        }
        if (!_audioSource) {
            co_return;
        }
        // With three clips the index runs 0, 1, 2, 0; a single clip repeats.
        index = (index + 1) % Clips.size();
    }
}

void MusicManager::Register(Platform::ComponentRegistry& registry) {
    registry.Register<MusicManager>("MusicManager").Field("Clips", &MusicManager::Clips);
}
