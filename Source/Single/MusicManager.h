#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
class ComponentRegistry;
} // namespace Platform

// The music: its playlist one track after another, from ten seconds into the game, wrapping around
// for as long as its object stays active. Each track starts after a short silence.
class MusicManager : public Platform::ComponentOf<MusicManager> {
public:
    // Samples at the audio engine's reference rate (about 1.51 s) between a track's request and its
    // sound.
    static constexpr std::uint64_t StartDelaySamples = 66666;

    MusicManager() = default;
    // A copy keeps the playlist, not the music under way.
    MusicManager(const MusicManager& other) : ComponentOf(other), Clips(other.Clips) {}

    // Set in the scene: the playlist, in the order played.
    std::vector<std::shared_ptr<Platform::AudioClip>> Clips;

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Platform::Routine StartMusicLater();
    Platform::Routine PlayMusicRoutine();

    Platform::Ref<Platform::AudioSource> _audioSource;
    // Made before the first frame and started ten seconds in, so that starting the music costs the
    // frame no allocation of its own.
    Platform::Routine _playMusic;
};
