// An Ogg Vorbis stream played as music is: opened, decoded a piece at a time to its end or its
// damage, rewound for the next loop and decoded again.
#include "Fuzz/Support/FuzzCheck.h"
#include "Fuzz/Support/QuietLog.h"
#include "Platform/Assets/VorbisStream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The size of a piece the music's player asks for: a buffer of stereo frames.
constexpr std::size_t PieceSamples = 4096 * 2;

// Frames decoded until the stream gives none.
std::size_t DecodeToTheEnd(Platform::VorbisStream& stream, std::span<std::int16_t> piece) {
    std::size_t frames = 0;
    while (const std::size_t read = stream.Read(piece)) {
        Fuzz::Check(read * static_cast<std::size_t>(stream.Channels()) <= piece.size(),
                    "more frames than the piece holds");
        frames += read;
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto stream = Platform::VorbisStream::Open({data, size}, error);
    if (stream == nullptr) {
        Fuzz::Check(!error.empty(), "a stream refused without a reason");
        return 0;
    }
    Fuzz::Check(stream->Channels() > 0 && stream->SampleRate() > 0, "a stream without a usable format");
    std::array<std::int16_t, PieceSamples> piece{};
    const std::size_t first = DecodeToTheEnd(*stream, piece);
    if (stream->Rewind()) {
        const std::size_t second = DecodeToTheEnd(*stream, piece);
        Fuzz::Check(stream->Damaged() || second == first, "a rewound stream plays another length");
    }
    return 0;
}
