#pragma once

#include "Tests/Platform/Assets/AssetTestFiles.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Makers of pictures and sounds, sound or damaged in one place: the inputs that once crashed the
// readers, built from their parts so that a test says what is wrong with each.
namespace AssetTests {

inline std::string Big32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
            static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

inline std::string PngSignature() {
    return {"\x89PNG\r\n\x1A\n", 8};
}

// A chunk with its length and CRC (zlib's CRC-32 over the type and the data).
inline std::string PngChunk(const std::string& type, const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : type + data) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
        }
    }
    return Big32(static_cast<std::uint32_t>(data.size())) + type + data + Big32(~crc);
}

inline std::string PngHeader(std::uint32_t width, std::uint32_t height, int depth = 8, int colourType = 6) {
    const std::string format{static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0};
    return PngSignature() + PngChunk("IHDR", Big32(width) + Big32(height) + format);
}

// A picture whose compressed data is `idat` (not necessarily valid zlib).
inline std::string Png(std::uint32_t width, std::uint32_t height, const std::string& idat, int depth = 8,
                       int colourType = 6) {
    return PngHeader(width, height, depth, colourType) + PngChunk("IDAT", idat) + PngChunk("IEND", "");
}

// 45 bytes: a 1 x 1 picture whose IDAT chunk claims 2^31 bytes or more, and four bytes of it.
inline std::string PngWithHugeIdatLength(std::uint32_t length = 0x80000000u) {
    return PngHeader(1, 1) + Big32(length) + "IDAT" + std::string(4, '\x78');
}

// 142 bytes that ask stb_image for 2 GiB: 16384 x 16384 at 16 bits a channel, RGBA.
inline std::string PngOfTwoGibibytes() {
    return Png(16384, 16384, "\x78\x9C" + std::string(83, '\0'), 16, 6);
}

// Bits packed least significant first, as Vorbis writes them.
class VorbisBits {
public:
    VorbisBits& Put(std::uint32_t value, int count) {
        for (int bit = 0; bit < count; ++bit, ++_used) {
            if (_used % 8 == 0) {
                _bytes.push_back('\0');
            }
            if (((value >> bit) & 1u) != 0) {
                _bytes.back() = static_cast<char>(_bytes.back() | (1 << (_used % 8)));
            }
        }
        return *this;
    }
    const std::string& Bytes() const { return _bytes; }

private:
    std::string _bytes;
    int _used = 0;
};

// An Ogg page with its CRC (Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first).
inline std::string OggPage(std::uint8_t flags, std::uint64_t granule, std::uint32_t serial,
                           std::uint32_t sequence, const std::vector<std::uint8_t>& lacing,
                           const std::string& body) {
    std::string page = std::string("OggS", 4) + '\0' + static_cast<char>(flags) +
                       Little32(static_cast<std::uint32_t>(granule)) +
                       Little32(static_cast<std::uint32_t>(granule >> 32)) + Little32(serial) +
                       Little32(sequence) + Little32(0) + static_cast<char>(lacing.size());
    page.append(lacing.begin(), lacing.end());
    page += body;
    std::uint32_t crc = 0;
    for (const char c : page) {
        crc ^= std::uint32_t{static_cast<std::uint8_t>(c)} << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc << 1) ^ ((crc & 0x80000000u) != 0 ? 0x04C11DB7u : 0u);
        }
    }
    page.replace(22, 4, Little32(crc));
    return page;
}

// An Ogg Vorbis file taken apart: its three header packets and the pages after them.
struct OggVorbisParts {
    std::string Identification;
    std::string Comment;
    std::string Setup;
    std::string Audio;
    std::uint32_t Serial = 0;
};

// The parts of a file whose headers are on their own pages (as encoders write them).
inline OggVorbisParts SplitOgg(const std::string& file) {
    OggVorbisParts parts;
    parts.Serial = static_cast<std::uint8_t>(file[14]) | (static_cast<std::uint8_t>(file[15]) << 8) |
                   (static_cast<std::uint8_t>(file[16]) << 16) |
                   (static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[17])) << 24);
    std::array<std::string*, 3> packets{&parts.Identification, &parts.Comment, &parts.Setup};
    std::size_t done = 0;
    std::size_t at = 0;
    while (done < packets.size()) {
        const std::size_t segments = static_cast<std::uint8_t>(file[at + 26]);
        std::size_t body = at + 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t size = static_cast<std::uint8_t>(file[at + 27 + i]);
            *packets[done] += file.substr(body, size);
            body += size;
            done += size < 255 ? 1 : 0;
        }
        at = body;
    }
    parts.Audio = file.substr(at);
    return parts;
}

// The file again: the identification header alone on the first page, the other two on the pages
// after it (as many as their segments need), then the audio pages as they were.
inline std::string JoinOgg(const OggVorbisParts& parts) {
    const auto lacingOf = [](const std::string& packet) {
        std::vector<std::uint8_t> lacing(packet.size() / 255, 255);
        lacing.push_back(static_cast<std::uint8_t>(packet.size() % 255));
        return lacing;
    };
    std::string file = OggPage(2, 0, parts.Serial, 0, lacingOf(parts.Identification), parts.Identification);
    std::vector<std::uint8_t> lacing = lacingOf(parts.Comment);
    const std::vector<std::uint8_t> setup = lacingOf(parts.Setup);
    lacing.insert(lacing.end(), setup.begin(), setup.end());
    const std::string body = parts.Comment + parts.Setup;
    std::size_t segment = 0;
    std::size_t offset = 0;
    std::uint32_t sequence = 1;
    while (segment < lacing.size()) {
        const std::size_t count = std::min<std::size_t>(255, lacing.size() - segment);
        const std::vector<std::uint8_t> pageLacing(lacing.begin() + static_cast<std::ptrdiff_t>(segment),
                                                   lacing.begin() +
                                                       static_cast<std::ptrdiff_t>(segment + count));
        std::size_t size = 0;
        for (const std::uint8_t piece : pageLacing) {
            size += piece;
        }
        const bool continued = segment > 0 && lacing[segment - 1] == 255;
        file +=
            OggPage(continued ? 1 : 0, 0, parts.Serial, sequence++, pageLacing, body.substr(offset, size));
        segment += count;
        offset += size;
    }
    return file + parts.Audio;
}

// A comment header: the vendor's length and name, the count, each comment's length and text, and the
// framing byte.
inline std::string VorbisComment(std::uint32_t vendorLength, const std::string& vendor, std::uint32_t count,
                                 const std::vector<std::pair<std::uint32_t, std::string>>& comments,
                                 char framing = '\x01') {
    std::string packet = std::string("\x03vorbis", 7) + Little32(vendorLength) + vendor + Little32(count);
    for (const auto& [length, text] : comments) {
        packet += Little32(length) + text;
    }
    return packet + framing;
}

// A setup header whose one codebook has 2^24 - 1 entries of one length: stb_vorbis would take 16 MB
// for it and more for what follows.
inline std::string VorbisSetupWithAHugeCodebook() {
    VorbisBits bits;
    bits.Put(0, 8)         // one codebook
        .Put(0x564342, 24) // its sync pattern
        .Put(1, 16)        // dimensions
        .Put(0xFFFFFF, 24) // entries
        .Put(1, 1)         // ordered
        .Put(0, 5)         // lengths from 1
        .Put(0xFFFFFF, 24) // all of them of length 1
        .Put(0, 4);        // no lookup table
    return std::string("\x05vorbis", 7) + bits.Bytes() + std::string(16, '\0');
}

} // namespace AssetTests
