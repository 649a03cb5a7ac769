/*
 * Makes audio clips from Ogg Vorbis files by walking the Ogg pages directly for the facts it
 * needs: channels, rate and serial from the first page, length from the last page of the same
 * serial. Read then takes one of three paths: samples decoded whole, file bytes kept for
 * streaming, or, without decoding, just the description. Page parsing is bounds-checked in PageAt,
 * and the other functions work from the pages it accepts.
 */
#include "Platform/Assets/OggReader.h"

#include "Platform/Assets/AssetError.h"
#include "Platform/Assets/AssetFile.h"
#include "Platform/Assets/VorbisDecoder.h"
#include "Platform/Assets/VorbisStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace Platform {

namespace {

// Capture pattern, version, header type, granule position (8), serial (4), sequence (4), CRC (4),
// segment count; then the segment table.
constexpr std::size_t PageHeaderSize = 27;
// The largest page: its header, 255 segment sizes and 255 segments of 255 bytes.
constexpr std::uint64_t LargestPage = PageHeaderSize + 255 + 255 * 255;
// Ogg gives a page on which no packet ends the granule position -1, all bits set; such a page says
// nothing about length.
constexpr std::uint64_t NoGranule = ~std::uint64_t{0};

// Assembled byte by byte, so it works at unaligned addresses and on any host byte order. The
// caller makes sure that four bytes are there.
std::uint32_t Little32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

std::uint64_t Little64(const std::uint8_t* at) {
    return Little32(at) | (std::uint64_t{Little32(at + 4)} << 32);
}

// BodyOffset counts from the start of the span given to PageAt, so it is only meaningful together
// with that span.
struct Page {
    std::uint64_t Granule;
    std::uint32_t Serial;
    std::size_t BodyOffset;
    std::size_t BodySize;
};

// The page that starts at `at`, when all of it lies inside `bytes`.
std::optional<Page> PageAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at + PageHeaderSize > bytes.size() || std::memcmp(bytes.data() + at, "OggS", 4) != 0 ||
        bytes[at + 4] != 0) {
        return std::nullopt;
    }
    // Byte 26, the last of the fixed header, is the segment count; the table of that many sizes
    // must fit before it is read.
    const std::size_t segments = bytes[at + 26];
    if (at + PageHeaderSize + segments > bytes.size()) {
        return std::nullopt;
    }
    // The body is as long as its segment sizes added up: a table of 255, 255, 10 gives 520 bytes.
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        body += bytes[at + PageHeaderSize + i];
    }
    const std::size_t bodyOffset = at + PageHeaderSize + segments;
    if (bodyOffset + body > bytes.size()) {
        return std::nullopt;
    }
    return Page{Little64(bytes.data() + at + 6), Little32(bytes.data() + at + 14), bodyOffset, body};
}

} // namespace

OggReader::Identification OggReader::ReadIdentification(std::span<const std::uint8_t> bytes,
                                                        const std::string& label) {
    const std::optional<Page> first = PageAt(bytes, 0);
    if (!first) {
        throw AssetError(label + ": not an Ogg file");
    }
    // Packet type 1, "vorbis", version (4), channels (1), rate (4), three bit rates (12), block
    // sizes (1), framing (1).
    const std::uint8_t* packet = bytes.data() + first->BodyOffset;
    // The header takes 7 + 4 + 1 + 4 + 12 + 1 + 1 = 30 bytes, so this size check covers all the
    // fixed offsets read below.
    if (first->BodySize < 30 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) {
        throw AssetError(label + ": not an Ogg Vorbis stream");
    }
    const int channels = packet[11];
    const std::uint32_t rate = Little32(packet + 12);
    if (Little32(packet + 7) != 0 || channels == 0 || rate == 0 || rate > 1'000'000) {
        throw AssetError(label + ": the Vorbis identification header is invalid");
    }
    return {channels, static_cast<int>(rate), first->Serial};
}

std::int64_t OggReader::LastGranule(std::span<const std::uint8_t> bytes, std::uint32_t serial) {
    // Searches backwards, so the first match is the last page. The decrement happens in the test,
    // which lets the loop reach index 0 and end at once on an empty span.
    for (std::size_t at = bytes.size(); at-- > 0;) {
        if (bytes[at] != 'O') {
            continue;
        }
        const std::optional<Page> page = PageAt(bytes, at);
        // "OggS" can also turn up inside audio data, and other streams may share the file, so a
        // candidate must parse as a page and carry the right serial. Positions above the int64
        // maximum are skipped, as they would turn negative and be confused with the -1 result.
        if (page && page->Serial == serial && page->Granule != NoGranule &&
            page->Granule <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(page->Granule);
        }
    }
    return -1;
}

std::shared_ptr<AudioClip> OggReader::Read(const std::filesystem::path& file, const std::string& label,
                                           std::string path, bool decode, double streamLongerThan) {
    if (decode) {
        std::vector<std::uint8_t> bytes = AssetFile::ReadBytes(file, label);
        const Identification id = ReadIdentification(bytes, label);
        const std::int64_t frames = LastGranule(bytes, id.Serial);
        // At 44100 Hz and a threshold of 10 seconds, 441000 frames are still decoded and 441001
        // are streamed. Without an end position (-1) the clip is decoded whole, which does not
        // need the length beforehand.
        if (frames >= 0 && static_cast<double>(frames) / id.SampleRate > streamLongerThan) {
            return Streamed(std::move(bytes), id, frames, label, std::move(path));
        }
        VorbisDecoder::Result decoded = VorbisDecoder::Decode(bytes);
        if (!decoded.Error.empty()) {
            throw AssetError(label + ": " + decoded.Error);
        }
        return std::make_shared<AudioClip>(std::move(path), decoded.Channels, decoded.SampleRate,
                                           std::move(decoded.Samples));
    }
    const Identification id = ReadIdentification(AssetFile::ReadRange(file, label, 0, LargestPage), label);
    const std::uint64_t size = AssetFile::Size(file, label);
    // The last page starts within the last LargestPage bytes of a complete file; the whole file is
    // searched only when that page carries no position.
    const std::uint64_t tail = std::min(size, 2 * LargestPage);
    // `tail` is at most `size`, so the offset cannot wrap below zero; a file shorter than two
    // largest pages (130614 bytes) is searched whole.
    std::int64_t frames = LastGranule(AssetFile::ReadRange(file, label, size - tail, tail), id.Serial);
    // When the tail already was the whole file, a second search would find nothing new.
    if (frames < 0 && tail < size) {
        frames = LastGranule(AssetFile::ReadBytes(file, label), id.Serial);
    }
    if (frames < 0) {
        throw AssetError(label + ": the Ogg stream has no page with an end position");
    }
    return std::make_shared<AudioClip>(std::move(path), id.Channels, id.SampleRate, frames);
}

std::shared_ptr<AudioClip> OggReader::Streamed(std::vector<std::uint8_t> bytes, const Identification& id,
                                               std::int64_t frames, const std::string& label,
                                               std::string path) {
    // The headers are checked now, so that a damaged file fails at load as a decoded one does.
    std::string error;
    // Open gets the bytes without a move because the clip takes them over below; the stream it
    // returns is dropped.
    if (!VorbisStream::Open(bytes, error)) {
        throw AssetError(label + ": " + error);
    }
    return std::make_shared<AudioClip>(std::move(path), id.Channels, id.SampleRate, frames, std::move(bytes));
}

} // namespace Platform
