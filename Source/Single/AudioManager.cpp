/*
 * Plays merge and coin sounds through audio sources prepared at creation. OnCreate finds the
 * object's own source for merges and builds the indexed list that PlayGoldSound picks from, so
 * coin requests before it are logged and dropped.
 */
#include "Source/Single/AudioManager.h"

#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"

#include <string>

AudioManager& AudioManager::Instance() {
    return Platform::Singleton<AudioManager>::Instance();
}

void AudioManager::OnCreate() {
    _audioSource = Platform::Ref<Platform::AudioSource>(GameObject().GetComponent<Platform::AudioSource>());
    // A missing merge source doesn't stop the setup: the coin sources are still added below.
    if (!_audioSource) {
        Platform::Log::Warning("AudioManager has no audio source of its own: merges sound nothing");
    }
    AddCoinSources();
}

void AudioManager::AddCoinSources() {
    // Cleared first so that list position and slot number stay equal: the source added in round i
    // serves slot i.
    _audioList.clear();
    _audioList.reserve(NumCoinSources);
    for (int i = 0; i < NumCoinSources; ++i) {
        Platform::GameObject& audGo = Scene().CreateObject("AudGo", &GameObject());
        auto& source = audGo.AddComponent<Platform::AudioSource>();
        source.SetVolume(CoinVolume);
        _audioList.emplace_back(source);
    }
}

void AudioManager::PlayGoldSound(int indx) {
    if (indx < 0 || indx >= static_cast<int>(_audioList.size())) {
        Platform::Log::Warning("There is no coin source for slot " + std::to_string(indx));
        return;
    }
    const Platform::Ref<Platform::AudioSource>& source = _audioList[static_cast<std::size_t>(indx)];
    // The source is tested as well as the clip, since the list holds references to child objects
    // that can be destroyed separately. Either one missing means silence without a log entry.
    if (source && GoldAudioClip) {
        source->PlayOneShot(GoldAudioClip);
    }
}

void AudioManager::PlayMergeSound() {
    if (_audioSource && MergeAudioClip) {
        _audioSource->PlayOneShot(MergeAudioClip);
    }
}

void AudioManager::Register(Platform::ComponentRegistry& registry) {
    registry.Register<AudioManager>("AudioManager")
        .Field("MergeAudioClip", &AudioManager::MergeAudioClip)
        .Field("GoldAudioClip", &AudioManager::GoldAudioClip);
}
