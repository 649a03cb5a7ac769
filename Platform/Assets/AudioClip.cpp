/*
 * Builds audio clips in three forms: header only, fully decoded, or streamed from encoded bytes.
 * Each constructor stores its arguments first and then checks them, throwing GameError, so a clip
 * that exists has a positive channel count and sample rate and no negative length.
 */
#include "Platform/Assets/AudioClip.h"

#include "Platform/Core/GameError.h"

namespace Platform {

AudioClip::AudioClip(std::string path, int channels, int sampleRate, std::int64_t frames)
    : Asset(std::move(path)), _channels(channels), _sampleRate(sampleRate), _frames(frames), _decoded(false) {
    CheckFormat();
    CheckLength();
}

AudioClip::AudioClip(std::string path, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : Asset(std::move(path)), _channels(channels), _sampleRate(sampleRate), _frames(0), _decoded(true),
      _samples(std::move(samples)) {
    // Must come before the remainder below, which would divide by zero for a clip without
    // channels.
    CheckFormat();
    if (_samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw GameError("The samples of audio clip " + Path() + " are not a whole number of frames");
    }
    // The length follows from the samples: 6 samples in 2 channels make 3 frames, while 7 were
    // refused above.
    _frames = static_cast<std::int64_t>(_samples.size() / static_cast<std::size_t>(channels));
}

AudioClip::AudioClip(std::string path, int channels, int sampleRate, std::int64_t frames,
                     std::vector<std::uint8_t> encoded)
    : Asset(std::move(path)), _channels(channels), _sampleRate(sampleRate), _frames(frames), _decoded(false),
      _encoded(std::move(encoded)) {
    CheckFormat();
    CheckLength();
    // Streamed() is judged by these bytes alone, so without them the clip would look like one with
    // only its header read.
    if (_encoded.empty()) {
        throw GameError("A streamed audio clip needs its encoded bytes: " + Path());
    }
}

void AudioClip::CheckFormat() const {
    if (_channels <= 0 || _sampleRate <= 0) {
        throw GameError("An audio clip needs channels and a sample rate: " + Path());
    }
}

void AudioClip::CheckLength() const {
    if (_frames < 0) {
        throw GameError("An audio clip cannot be shorter than nothing: " + Path());
    }
}

} // namespace Platform
