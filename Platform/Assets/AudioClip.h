#pragma once

#include "Platform/Assets/Asset.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// A sound (".wav" or ".ogg"). Samples are 16-bit, interleaved by channel; a clip loaded with only its
// header read (the headless backend's choice) knows its format and length but holds no samples. A
// long OGG clip (music) is streamed: it keeps its encoded bytes, which a player decodes as it goes.
class AudioClip : public Asset {
public:
    // Format and length only. Raises GameError for a clip without channels or sample rate.
    AudioClip(std::string path, int channels, int sampleRate, std::int64_t frames);
    // Decoded samples; their count must be a whole number of frames.
    AudioClip(std::string path, int channels, int sampleRate, std::vector<std::int16_t> samples);
    // Streamed: the whole Ogg Vorbis file, and the format and length its headers give.
    AudioClip(std::string path, int channels, int sampleRate, std::int64_t frames,
              std::vector<std::uint8_t> encoded);

    int Channels() const { return _channels; }
    // Frames a second (44100, 48000, ...).
    int SampleRate() const { return _sampleRate; }
    // Samples a channel.
    std::int64_t Frames() const { return _frames; }
    // Seconds.
    double Length() const { return static_cast<double>(_frames) / _sampleRate; }
    bool Decoded() const { return _decoded; }
    std::span<const std::int16_t> Samples() const { return _samples; }
    bool Streamed() const { return !_encoded.empty(); }
    // The Ogg Vorbis file of a streamed clip; empty otherwise.
    std::span<const std::uint8_t> EncodedBytes() const { return _encoded; }

    std::string KindName() const override { return "audio clip"; }

private:
    void CheckFormat() const;
    void CheckLength() const;

    int _channels;
    int _sampleRate;
    std::int64_t _frames;
    bool _decoded;
    std::vector<std::int16_t> _samples;
    std::vector<std::uint8_t> _encoded;
};

} // namespace Platform
