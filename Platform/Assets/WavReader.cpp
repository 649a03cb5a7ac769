/*
 * Turns RIFF/WAVE bytes into interleaved 16-bit samples. Read first has the chunks located:
 * FindChunks walks the headers from offset 12, hands the fmt body to ReadFormat and records where
 * the data lies without loading it. The later steps lean on what this walk has checked, such as a
 * supported encoding and a data size that is a whole number of frames. Read then either builds the
 * clip from the frame count alone or loads the data and converts it sample by sample through
 * ToSample16.
 */
#include "Platform/Assets/WavReader.h"

#include "Platform/Assets/AssetError.h"
#include "Platform/Assets/AssetFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace Platform {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// Far more than a sound effect of the game's (the longest is about 100 KB): the data is read whole.
constexpr std::uint64_t LargestData = std::uint64_t{64} << 20;

// The low byte comes first: 0x44 0xAC gives 0xAC44, or 44100. The caller makes sure that two bytes
// are there.
std::uint16_t Little16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// Each byte is widened to unsigned before its shift, since a top byte of 128 or more shifted by 24
// would not fit a signed int.
std::uint32_t Little32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

// The fmt fields as ReadFormat leaves them: Code is the resolved encoding, PCM or float, and
// BlockAlign is the bytes of one frame across its channels.
struct Format {
    std::uint16_t Code;
    int Channels;
    int SampleRate;
    int BlockAlign;
    int Bits;
};

// DataOffset counts from the start of the file and points past the chunk's own 8-byte header.
// HasData tells an empty data chunk, which is accepted and gives zero frames, from none at all.
struct Chunks {
    std::optional<Format> Fmt;
    std::uint64_t DataOffset = 0;
    std::uint64_t DataSize = 0;
    bool HasData = false;
};

Format ReadFormat(const std::vector<std::uint8_t>& fmt, const std::string& label) {
    if (fmt.size() < 16) {
        throw AssetError(label + ": the WAV fmt chunk is too short");
    }
    // A rate above the int range turns negative in the cast, so the check for a positive rate
    // below refuses it.
    Format format{Little16(&fmt[0]), Little16(&fmt[2]), static_cast<int>(Little32(&fmt[4])),
                  Little16(&fmt[12]), Little16(&fmt[14])};
    if (format.Code == FormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (fmt.size() < 40) {
            throw AssetError(label + ": the WAV extensible fmt chunk is too short");
        }
        format.Code = Little16(&fmt[24]);
    }
    // The encoding is judged after the extensible code has been replaced, so both header forms
    // pass the same test. ToSample16 relies on it: its default case can only be 32 bits.
    const bool pcm = format.Code == FormatPcm &&
                     (format.Bits == 8 || format.Bits == 16 || format.Bits == 24 || format.Bits == 32);
    const bool floating = format.Code == FormatFloat && (format.Bits == 32 || format.Bits == 64);
    if (!pcm && !floating) {
        throw AssetError(label + ": unsupported WAV encoding (format " + std::to_string(format.Code) + ", " +
                         std::to_string(format.Bits) + " bits); PCM or float only");
    }
    // For 16-bit stereo the block must be 2 * 16 / 8 = 4 bytes. With at least one channel and 8
    // bits, a block that passes is never 0, so it can serve as a divisor later.
    if (format.Channels <= 0 || format.SampleRate <= 0 ||
        format.BlockAlign != format.Channels * format.Bits / 8) {
        throw AssetError(label + ": the WAV format is inconsistent (channels " +
                         std::to_string(format.Channels) + ", rate " + std::to_string(format.SampleRate) +
                         ", block " + std::to_string(format.BlockAlign) + ")");
    }
    return format;
}

// Walks the chunks in file order until both fmt and data are found, so they may come in either
// order and whatever follows them goes unread. Other chunks are skipped by their size. If one of
// the two repeats before the other turns up, the last one counts.
Chunks FindChunks(const std::filesystem::path& file, const std::string& label) {
    const std::uint64_t size = AssetFile::Size(file, label);
    const std::vector<std::uint8_t> riff = AssetFile::ReadRange(file, label, 0, 12);
    if (riff.size() < 12 || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        throw AssetError(label + ": not a WAV file (no RIFF/WAVE header)");
    }
    Chunks chunks;
    std::uint64_t offset = 12;
    while (offset + 8 <= size && !(chunks.Fmt && chunks.HasData)) {
        const std::vector<std::uint8_t> header = AssetFile::ReadRange(file, label, offset, 8);
        const std::uint64_t chunkSize = Little32(header.data() + 4);
        const std::uint64_t body = offset + 8;
        const bool data = std::memcmp(header.data(), "data", 4) == 0;
        // Tested before the file's length, so an oversized claim is reported as too large even
        // when the file is also cut short.
        if (data && chunkSize > LargestData) {
            throw AssetError(label + ": the WAV data of " + std::to_string(chunkSize) +
                             " bytes is larger than " + std::to_string(LargestData >> 20) + " MiB");
        }
        if (body + chunkSize > size) {
            throw AssetError(label + ": the WAV file is cut short (chunk \"" +
                             std::string(header.begin(), header.begin() + 4) + "\")");
        }
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            // 40 bytes reach past the sub-format code at offset 24; a longer fmt chunk is read no
            // further, however large it claims to be.
            chunks.Fmt = ReadFormat(
                AssetFile::ReadRange(file, label, body, std::min<std::uint64_t>(chunkSize, 40)), label);
        } else if (data) {
            chunks.DataOffset = body;
            chunks.DataSize = chunkSize;
            chunks.HasData = true;
        }
        // Chunks are padded to an even length.
        offset = body + chunkSize + (chunkSize & 1);
    }
    if (!chunks.Fmt) {
        throw AssetError(label + ": the WAV file has no fmt chunk");
    }
    if (!chunks.HasData) {
        throw AssetError(label + ": the WAV file has no data chunk");
    }
    if (chunks.DataSize % static_cast<std::uint64_t>(chunks.Fmt->BlockAlign) != 0) {
        throw AssetError(label + ": the WAV data is not a whole number of frames");
    }
    return chunks;
}

// Converts one sample of a format that ReadFormat accepted; `at` must have Bits / 8 readable
// bytes.
std::int16_t ToSample16(const std::uint8_t* at, const Format& format) {
    if (format.Code == FormatFloat) {
        double value = 0;
        if (format.Bits == 32) {
            float single = 0;
            const std::uint32_t bits = Little32(at);
            std::memcpy(&single, &bits, sizeof single);
            value = single;
        } else {
            const std::uint64_t bits = Little32(at) | (std::uint64_t{Little32(at + 4)} << 32);
            std::memcpy(&value, &bits, sizeof value);
        }
        // NaN and infinities become silence, because NaN would pass through the clamp and has no
        // integer value to round to.
        if (!std::isfinite(value)) {
            return 0;
        }
        // Full scale maps to 32767 on both sides, so -1.0 gives -32767, and louder values are
        // clipped rather than wrapped.
        return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    }
    switch (format.Bits) {
    case 8:
        // 8-bit WAV samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives
        // 32512.
        return static_cast<std::int16_t>((at[0] - 128) * 256);
    case 16:
        return static_cast<std::int16_t>(Little16(at));
    case 24:
        // Keeps the upper two of three bytes, dropping the lowest without rounding: 0x56 0x34 0x12
        // becomes 0x1234. The 32-bit case skips two bytes in the same way.
        return static_cast<std::int16_t>(Little16(at + 1));
    default:
        return static_cast<std::int16_t>(Little16(at + 2));
    }
}

} // namespace

std::shared_ptr<AudioClip> WavReader::Read(const std::filesystem::path& file, const std::string& label,
                                           std::string path, bool decode) {
    const Chunks chunks = FindChunks(file, label);
    const Format& format = *chunks.Fmt;
    // The division is exact, as FindChunks refuses a partial frame: 400 data bytes at 4 per block
    // are 100 frames.
    const auto frames =
        static_cast<std::int64_t>(chunks.DataSize / static_cast<std::uint64_t>(format.BlockAlign));
    if (!decode) {
        return std::make_shared<AudioClip>(std::move(path), format.Channels, format.SampleRate, frames);
    }
    const std::vector<std::uint8_t> data =
        AssetFile::ReadRange(file, label, chunks.DataOffset, chunks.DataSize);
    const std::size_t bytesPerSample = static_cast<std::size_t>(format.Bits / 8);
    // Counts single samples, not frames, so the channels stay interleaved as in the file: 400
    // bytes of 16-bit stereo give 200 entries.
    std::vector<std::int16_t> samples(data.size() / bytesPerSample);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = ToSample16(data.data() + i * bytesPerSample, format);
    }
    return std::make_shared<AudioClip>(std::move(path), format.Channels, format.SampleRate,
                                       std::move(samples));
}

} // namespace Platform
