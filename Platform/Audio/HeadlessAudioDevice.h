#pragma once

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/PlayRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Plays nothing and records the latest plays, so that tests and scripted runs see what sounded and
// when. The record is bounded, since a headless run may last for weeks of game time: once it holds
// `recordLimit` plays, the older half is dropped and counted. A clip or object name is stored once,
// so once the record has grown to its limit a play of sounds already heard allocates nothing.
class HeadlessAudioDevice : public AudioDevice {
public:
    // A long session's coin and merge sounds, under a megabyte.
    static constexpr std::size_t DefaultRecordLimit = 8192;

    // At least two plays are kept.
    explicit HeadlessAudioDevice(std::size_t recordLimit = DefaultRecordLimit);

    Voice Start(const VoiceStart& start) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;

    // The plays kept, in the order asked: voice v is play v - 1 - DroppedPlays().
    const std::vector<PlayRecord>& Plays() const { return _plays; }
    // Plays asked for before the first kept one.
    std::uint64_t DroppedPlays() const { return _dropped; }
    std::size_t RecordLimit() const { return _limit; }

protected:
    void ChannelVolumeChanged(AudioChannel channel) override;

private:
    PlayRecord* Find(Voice voice);
    std::string_view Keep(std::string_view text);
    void DropOlderHalf();

    std::size_t _limit;
    std::vector<PlayRecord> _plays;
    std::uint64_t _dropped = 0;
    std::set<std::string, std::less<>> _texts;
};

} // namespace Platform
