/*
 * Checks the three Vorbis header packets at the front of an Ogg file and finds the stream's end
 * position, decoding no audio. Bytes become pages, the pages' segments become packets, and the
 * packets are then walked by byte or by bit, with sizes compared against what is left before they
 * are used. A checking step returns a message, empty for success, and the first message stops the
 * chain. Check fills in the serial number and audio offset that LastGranule searches with, so
 * LastGranule needs a result of Check without an error.
 */
#include "Platform/Assets/OggVorbisHeaders.h"

#include "Platform/Assets/VorbisStream.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace Platform {

namespace {

// Capture pattern, version, header type, granule position (8), serial (4), sequence (4), CRC (4),
// segment count; then the segment table.
constexpr std::size_t PageHeaderSize = 27;
// These three are single bits of a page's header type byte. One page may carry several at once, so
// they are tested with masks and not by equality with the whole byte.
constexpr std::uint8_t ContinuedPacket = 1;
constexpr std::uint8_t FirstPageOfStream = 2;
constexpr std::uint8_t LastPageOfStream = 4;
// All bits set is Ogg's mark for a page on which no packet ends. It is no position, so LastGranule
// passes over such pages.
constexpr std::uint64_t NoGranule = ~std::uint64_t{0};
// Packet type 1, "vorbis", version (4), channels (1), rate (4), three bit rates (12), block sizes
// (1), framing (1): stb_vorbis takes it only alone on the first page.
constexpr std::size_t IdentificationSize = 30;
// Far more than the game's headers (a few kilobytes), and small enough that no count or size that
// stb_vorbis works out from them can leave an int.
constexpr std::size_t LargestHeader = std::size_t{1} << 20;
// stb_vorbis's own limits on the two block sizes (as powers of two).
constexpr int SmallestBlockBits = 6;
constexpr int LargestBlockBits = 13;

// Needs four readable bytes at `at`, which may be unaligned. Each byte is widened before its
// shift, because a byte of 128 or more shifted by 24 would not fit an int. The bytes 44 AC 00 00
// (hex) give 0xAC44, which is 44100.
std::uint32_t Little32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

std::uint64_t Little64(const std::uint8_t* at) {
    return Little32(at) | (std::uint64_t{Little32(at + 4)} << 32);
}

// Offsets count from the start of the file's bytes, and End is where the next page must begin.
struct Page {
    std::uint8_t Flags;
    std::uint64_t Granule;
    std::uint32_t Serial;
    // A view into the file's bytes, valid only as long as they are. A packet goes on through
    // segments of 255 bytes and ends with the first shorter one: 600 bytes are 255, 255, 90, and
    // 510 bytes are 255, 255, 0.
    std::span<const std::uint8_t> Lacing;
    std::size_t BodyOffset;
    std::size_t BodySize;
    std::size_t End;
};

// The page that starts at `at`, when all of it lies inside `bytes`.
std::optional<Page> PageAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The order matters: the first test keeps the subtraction from wrapping, and the second makes
    // the capture pattern and version byte readable.
    if (at > bytes.size() || bytes.size() - at < PageHeaderSize ||
        std::memcmp(bytes.data() + at, "OggS", 4) != 0 || bytes[at + 4] != 0) {
        return std::nullopt;
    }
    const std::size_t segments = bytes[at + 26];
    if (bytes.size() - at - PageHeaderSize < segments) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> lacing = bytes.subspan(at + PageHeaderSize, segments);
    // At most 255 segments of 255 bytes, so the sum stays at or below 65025.
    std::size_t body = 0;
    for (const std::uint8_t size : lacing) {
        body += size;
    }
    const std::size_t bodyOffset = at + PageHeaderSize + segments;
    // The segment table was found to fit, so bodyOffset is at most the size and this subtraction
    // cannot wrap.
    if (bytes.size() - bodyOffset < body) {
        return std::nullopt;
    }
    return Page{bytes[at + 5],
                Little64(bytes.data() + at + 6),
                Little32(bytes.data() + at + 14),
                lacing,
                bodyOffset,
                body,
                bodyOffset + body};
}

// The seven bytes tested here are also where the contents of a header begin: the comment check
// starts at byte 7 and the codebook check at bit 56.
bool IsHeader(std::span<const std::uint8_t> packet, std::uint8_t type) {
    return packet.size() >= 7 && packet[0] == type && std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

std::string CheckIdentification(const Page& first, std::span<const std::uint8_t> packet,
                                OggVorbisHeaders::Result& result) {
    // Masking all three flags and comparing with one demands that the other two are clear. The
    // exact size of 30 bytes is what lets the fixed offsets below, up to 29, be read without
    // further tests.
    if ((first.Flags & (FirstPageOfStream | LastPageOfStream | ContinuedPacket)) != FirstPageOfStream ||
        first.Lacing.size() != 1 || packet.size() != IdentificationSize) {
        return "the first Ogg page does not hold the Vorbis identification header alone";
    }
    const std::uint32_t version = Little32(packet.data() + 7);
    if (version != 0) {
        return "the Vorbis identification header gives version " + std::to_string(version) + " (0 is known)";
    }
    const int channels = packet[11];
    if (channels < 1 || channels > OggVorbisHeaders::MostChannels) {
        return "the Vorbis identification header gives " + std::to_string(channels) + " channels (1 to " +
               std::to_string(OggVorbisHeaders::MostChannels) + ")";
    }
    const std::uint32_t rate = Little32(packet.data() + 12);
    if (rate < OggVorbisHeaders::LowestRate || rate > OggVorbisHeaders::HighestRate) {
        return "the Vorbis identification header gives a rate of " + std::to_string(rate) + " Hz (" +
               std::to_string(OggVorbisHeaders::LowestRate) + " to " +
               std::to_string(OggVorbisHeaders::HighestRate) + ")";
    }
    // One byte holds both exponents, the short block in the low half: 0xB8 gives 8 and 11, so
    // blocks of 256 and 2048. Together the three comparisons hold both exponents within 6 to 13.
    const int shortBlock = packet[28] & 15;
    const int longBlock = packet[28] >> 4;
    if (shortBlock < SmallestBlockBits || longBlock > LargestBlockBits || shortBlock > longBlock) {
        return "the Vorbis identification header gives block sizes 2^" + std::to_string(shortBlock) +
               " and 2^" + std::to_string(longBlock) + " (2^6 to 2^13, the short one first)";
    }
    if ((packet[29] & 1) == 0) {
        return "the Vorbis identification header has no framing bit";
    }
    // Written only after the last test, so a refused header leaves these fields untouched.
    result.Channels = channels;
    result.SampleRate = static_cast<int>(rate);
    result.Serial = first.Serial;
    return {};
}

// The comment and setup packets, as stb_vorbis reads them: pages in a row from the end of the first,
// each going on with a packet exactly when the page before ended inside one.
std::string GatherHeaders(std::span<const std::uint8_t> bytes, const Page& first,
                          std::array<std::vector<std::uint8_t>, 2>& packets, std::size_t& end) {
    // `done` counts the finished packets and is also the index of the one being filled: 0 for
    // comment, 1 for setup. `inPacket` outlives the page loop because a packet may run over
    // several pages.
    std::size_t done = 0;
    bool inPacket = false;
    std::size_t at = first.End;
    while (done < packets.size()) {
        if (at >= bytes.size()) {
            return "the file ends inside the Vorbis headers";
        }
        const std::string where = "the Ogg page at byte " + std::to_string(at);
        const std::optional<Page> page = PageAt(bytes, at);
        if (!page) {
            return where + " is damaged or cut short";
        }
        if (page->Serial != first.Serial) {
            return where + " belongs to another stream than the Vorbis headers";
        }
        if ((page->Flags & FirstPageOfStream) != 0 || page->Lacing.empty()) {
            return where + " cannot carry a Vorbis header";
        }
        // If the last segment of the page before had 255 bytes, this page must have the flag set;
        // if it was shorter, the flag must be clear. Otherwise pieces of different packets would
        // be joined.
        if (((page->Flags & ContinuedPacket) != 0) != inPacket) {
            return where + (inPacket ? " does not go on with the header before it"
                                     : " goes on with a packet that never began");
        }
        std::size_t body = page->BodyOffset;
        // Stops once the setup packet ends. Segments left over on that page are not gathered, and
        // `end` still lands after the whole page.
        for (std::size_t i = 0; i < page->Lacing.size() && done < packets.size(); ++i) {
            const std::size_t size = page->Lacing[i];
            std::vector<std::uint8_t>& packet = packets[done];
            // Tested before the bytes are copied, so a packet never grows past the limit.
            if (packet.size() + size > LargestHeader) {
                return "a Vorbis header is larger than " + std::to_string(LargestHeader) + " bytes";
            }
            packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(body),
                          bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
            body += size;
            // A 300-byte packet arrives as 255 and 45: the first segment leaves `done` alone, the
            // second raises it. A segment of 0 bytes ends a packet too.
            inPacket = size == 255;
            done += inPacket ? 0 : 1;
        }
        if (done < packets.size() && (page->Flags & LastPageOfStream) != 0) {
            return where + " ends the stream inside its headers";
        }
        // The next page must start exactly here; no search for a capture pattern is made. A page
        // has at least its 27-byte header, so the loop always moves forward.
        at = page->End;
    }
    end = at;
    return {};
}

// Every length and count against what is left of the packet, before it is used.
std::string CheckComment(std::span<const std::uint8_t> packet) {
    if (!IsHeader(packet, 3)) {
        return "the second Vorbis header is not the comment header";
    }
    const std::string size = std::to_string(packet.size());
    std::size_t at = 7;
    // Relies on `at` never passing the packet's end, which holds because every advance below is
    // first compared with left().
    const auto left = [&] { return packet.size() - at; };
    const auto next32 = [&](std::uint32_t& value) {
        if (left() < 4) {
            return false;
        }
        value = Little32(packet.data() + at);
        at += 4;
        return true;
    };
    std::uint32_t vendor = 0;
    // next32 runs first, so left() already excludes the length field itself.
    if (!next32(vendor) || vendor > left()) {
        return "the Vorbis comment header's vendor name (" + std::to_string(vendor) +
               " bytes) runs past its packet of " + size + " bytes";
    }
    at += vendor;
    std::uint32_t count = 0;
    // Each comment takes at least its four-byte length, so 40 bytes left can hold 10 at most. This
    // also bounds the loop below.
    if (!next32(count) || count > left() / 4) {
        return "the Vorbis comment header counts " + std::to_string(count) +
               " comments, more than its packet of " + size + " bytes holds";
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (!next32(length) || length > left()) {
            return "the Vorbis comment header's comment " + std::to_string(i) + " (" +
                   std::to_string(length) + " bytes) runs past its packet of " + size + " bytes";
        }
        at += length;
    }
    if (left() == 0 || (packet[at] & 1) == 0) {
        return "the Vorbis comment header has no framing bit";
    }
    return {};
}

// The bits of a packet, least significant first, as Vorbis packs them.
struct PacketBits {
    std::span<const std::uint8_t> Packet;
    std::size_t At = 0; // in bits

    // False once the packet has run out.
    bool Read(int count, std::uint32_t& value) {
        // All or nothing: on failure neither the position nor `value` changes. `count` may be at
        // most 32.
        if (Packet.size() * 8 - At < static_cast<std::size_t>(count)) {
            return false;
        }
        value = 0;
        for (int bit = 0; bit < count; ++bit, ++At) {
            // Reading 3 bits and then 5 from the byte 0xB5 (10110101) gives 5 (101) and then 22
            // (10110).
            value |= std::uint32_t{(Packet[At / 8] >> (At % 8)) & 1u} << bit;
        }
        return true;
    }
};

// Bits needed for `value` (Vorbis's ilog).
int BitsFor(std::uint32_t value) {
    // Gives 0 for 0, 1 for 1, 3 for 7 and 4 for 8.
    int bits = 0;
    for (; value != 0; value >>= 1) {
        ++bits;
    }
    return bits;
}

// The size of a lookup table of type 1 as stb_vorbis works it out, when that stays inside an int (a
// large dimension makes its float arithmetic leave the range): -1 otherwise.
std::int64_t LookupOneValues(std::uint32_t entries, std::uint32_t dimensions) {
    const auto fits = [dimensions](double base) {
        return std::pow(base, dimensions) <= std::numeric_limits<int>::max();
    };
    // Seeks the largest root whose power `dimensions` is at most `entries`: 81 entries of 4
    // dimensions give 3, as 3^4 is 81 and 4^4 is 256. The float result may land just under a whole
    // number and floor to 2, which the step below raises to 3.
    double root =
        std::floor(std::exp(std::log(static_cast<float>(entries)) / static_cast<float>(dimensions)));
    // The negated comparison also catches a NaN. One entry of 31 dimensions is refused here: the
    // root is 1, and 2^31 is one more than an int holds.
    if (!(root >= 0) || !fits(root + 1)) {
        return -1;
    }
    if (std::floor(std::pow(root + 1, dimensions)) <= entries) {
        ++root;
    }
    // Confirms the root from both sides after the possible increase, so rounding cannot let a
    // wrong one through.
    if (!fits(root + 1) || std::pow(root + 1, dimensions) <= entries ||
        std::floor(std::pow(root, dimensions)) > entries) {
        return -1;
    }
    return static_cast<std::int64_t>(root);
}

// The codebook lengths, ordered or listed one by one.
bool SkipCodewordLengths(PacketBits& bits, std::uint32_t entries) {
    // Moves `bits` past the lengths and keeps none of them; the caller needs only the position
    // after them. The sparse flag exists only in the unordered form.
    std::uint32_t ordered = 0;
    std::uint32_t sparse = 0;
    if (!bits.Read(1, ordered) || (ordered == 0 && !bits.Read(1, sparse))) {
        return false;
    }
    std::uint32_t value = 0;
    if (ordered != 0) {
        if (!bits.Read(5, value)) {
            return false;
        }
        // Lengths are stored less one. Each round reads how many entries share the current length,
        // in just enough bits for the entries left: with 8 left that is 4 bits, and after a run of
        // 2 it is 3. A run may be 0, so it is the limit on `length` that guarantees an end.
        std::uint32_t length = value + 1;
        for (std::uint32_t entry = 0; entry < entries; ++length) {
            if (!bits.Read(BitsFor(entries - entry), value) || length >= 32 || value > entries - entry) {
                return false;
            }
            entry += value;
        }
        return true;
    }
    for (std::uint32_t entry = 0; entry < entries; ++entry) {
        // Without the sparse flag every entry has a length, so this stays 1. A stored 31 means a
        // length of 32, refused as in the ordered form.
        std::uint32_t present = 1;
        if ((sparse != 0 && !bits.Read(1, present)) ||
            (present != 0 && (!bits.Read(5, value) || value == 31))) {
            return false;
        }
    }
    return true;
}

// Each codebook of the setup header, whose sizes stb_vorbis multiplies and converts without looking.
std::string CheckCodebooks(std::span<const std::uint8_t> packet, std::size_t memoryBudget) {
    PacketBits bits{packet, 7 * 8};
    std::uint32_t count = 0;
    if (!bits.Read(8, count)) {
        return "the Vorbis setup header is cut short";
    }
    // The count is stored less one, hence `<=`: a stored 0 means one codebook.
    for (std::uint32_t book = 0; book <= count; ++book) {
        const std::string name = "the Vorbis setup header's codebook " + std::to_string(book);
        std::uint32_t sync = 0;
        std::uint32_t dimensions = 0;
        std::uint32_t entries = 0;
        // Read in the order of the packet, each read depending on the one before. Codebooks carry
        // no size of their own, so a misread length would put all later ones out of step.
        if (!bits.Read(24, sync) || sync != 0x564342 || !bits.Read(16, dimensions) ||
            !bits.Read(24, entries) || (dimensions == 0 && entries != 0) ||
            !SkipCodewordLengths(bits, entries)) {
            return name + " is damaged";
        }
        std::uint32_t lookup = 0;
        if (!bits.Read(4, lookup) || lookup > 2) {
            return name + " is damaged";
        }
        // Without a lookup table the next codebook follows at once.
        if (lookup == 0) {
            continue;
        }
        std::uint32_t value = 0;
        std::uint32_t valueBits = 0;
        // The two 32-bit numbers and the final flag are only stepped over. `valueBits` is stored
        // less one, so a table value takes 1 to 16 bits.
        if (!bits.Read(32, value) || !bits.Read(32, value) || !bits.Read(4, valueBits) ||
            !bits.Read(1, value)) {
            return name + " is damaged";
        }
        // Its table of floats, one for each dimension of each entry, is all in the decoder's memory.
        if (std::uint64_t{entries} * dimensions * sizeof(float) > memoryBudget) {
            return name + " (" + std::to_string(entries) + " entries of " + std::to_string(dimensions) +
                   " dimensions) needs more memory than a stream may take";
        }
        const std::int64_t values =
            lookup == 1 ? LookupOneValues(entries, dimensions) : std::int64_t{entries} * dimensions;
        // Catches both the -1 of LookupOneValues and a codebook without entries, which gives 0.
        if (values <= 0) {
            return name + " has a lookup table out of range";
        }
        // Skipped a value at a time: the count is at most a few million.
        for (std::int64_t i = 0; i < values; ++i) {
            if (!bits.Read(static_cast<int>(valueBits) + 1, value)) {
                return name + " is cut short";
            }
        }
    }
    return {};
}

} // namespace

// The order is fixed: the identification header supplies the serial number and format, and
// `packets` is complete only when GatherHeaders reports no error. The other fields of the result
// count only when Error is empty.
OggVorbisHeaders::Result OggVorbisHeaders::Check(std::span<const std::uint8_t> bytes) {
    Result result;
    const std::optional<Page> first = PageAt(bytes, 0);
    if (!first) {
        result.Error = "not an Ogg file";
        return result;
    }
    const std::span<const std::uint8_t> identification = bytes.subspan(first->BodyOffset, first->BodySize);
    // An Ogg file with another codec, such as Opus, stops here with its own message.
    if (!IsHeader(identification, 1)) {
        result.Error = "not an Ogg Vorbis stream";
        return result;
    }
    std::array<std::vector<std::uint8_t>, 2> packets;
    result.Error = CheckIdentification(*first, identification, result);
    if (result.Error.empty()) {
        result.Error = GatherHeaders(bytes, *first, packets, result.AudioOffset);
    }
    if (result.Error.empty()) {
        result.Error = CheckComment(packets[0]);
    }
    if (result.Error.empty() && !IsHeader(packets[1], 5)) {
        result.Error = "the third Vorbis header is not the setup header";
    }
    if (result.Error.empty()) {
        result.Error = CheckCodebooks(packets[1], VorbisStream::MemoryBudget);
    }
    return result;
}

// Searches backwards, so the first match is the stream's last usable page. Pages of other streams,
// trailing bytes and a final page cut short are passed over. Returns -1 when nothing matches,
// which OggReader turns into an error.
std::int64_t OggVorbisHeaders::LastGranule(std::span<const std::uint8_t> bytes, const Result& headers) {
    // The comparison comes before the decrement, so `at` cannot wrap below 0. With 100 bytes and
    // audio from 40, it visits 99 down to 40 and leaves the header pages out.
    for (std::size_t at = bytes.size(); at-- > headers.AudioOffset;) {
        if (bytes[at] != 'O') {
            continue;
        }
        const std::optional<Page> page = PageAt(bytes, at);
        // Larger positions would turn negative in the signed result and could be taken for the -1
        // of a failed search.
        if (page && page->Serial == headers.Serial && page->Granule != NoGranule &&
            page->Granule <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(page->Granule);
        }
    }
    return -1;
}

} // namespace Platform
