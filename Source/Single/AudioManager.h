#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <memory>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
class ComponentRegistry;
} // namespace Platform

// The board's shared sounds: the merge chime on the manager's own source, and the coin of each
// slot's gold label on a source of that slot's own ("AudGo" children, one per slot), so that coins of
// different slots never cut each other off.
class AudioManager : public Platform::ComponentOf<AudioManager> {
public:
    static AudioManager& Instance();

    static constexpr int NumCoinSources = 25;
    static constexpr float CoinVolume = 0.5f;

    // Set in the scene.
    std::shared_ptr<Platform::AudioClip> MergeAudioClip;
    std::shared_ptr<Platform::AudioClip> GoldAudioClip;

    // The coin of the gold label of the tree on slot `indx` (0..24), over what that slot's source
    // still plays. Another index is logged and sounds nothing.
    void PlayGoldSound(int indx);
    void PlayMergeSound();

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;

private:
    void AddCoinSources();

    std::vector<Platform::Ref<Platform::AudioSource>> _audioList;
    Platform::Ref<Platform::AudioSource> _audioSource;
};
