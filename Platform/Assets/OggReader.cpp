#include "Platform/Assets/OggReader.h"

#include "Platform/Assets/AssetError.h"
#include "Platform/Assets/AssetFile.h"
#include "Platform/Assets/OggVorbisHeaders.h"
#include "Platform/Assets/VorbisDecoder.h"
#include "Platform/Assets/VorbisStream.h"

namespace Platform {

namespace {

// Far more than a clip of the game's (its music is under half a megabyte): the file is read whole.
constexpr std::uint64_t LargestFile = std::uint64_t{64} << 20;

} // namespace

std::shared_ptr<AudioClip> OggReader::Read(const std::filesystem::path& file, const std::string& label,
                                           std::string path, bool decode, double streamLongerThan) {
    // The whole file in both modes: the headers run over several pages, the length is at the end,
    // and a game's clips are small.
    if (const std::uint64_t size = AssetFile::Size(file, label); size > LargestFile) {
        throw AssetError(label + ": the Ogg file of " + std::to_string(size) + " bytes is larger than " +
                         std::to_string(LargestFile >> 20) + " MiB");
    }
    std::vector<std::uint8_t> bytes = AssetFile::ReadBytes(file, label);
    const OggVorbisHeaders::Result headers = OggVorbisHeaders::Check(bytes);
    if (!headers.Error.empty()) {
        throw AssetError(label + ": " + headers.Error);
    }
    const std::int64_t frames = OggVorbisHeaders::LastGranule(bytes, headers);
    if (frames < 0) {
        throw AssetError(label + ": the Ogg stream has no page with an end position");
    }
    if (!decode) {
        return std::make_shared<AudioClip>(std::move(path), headers.Channels, headers.SampleRate, frames);
    }
    if (static_cast<double>(frames) / headers.SampleRate > streamLongerThan) {
        return Streamed(std::move(bytes), headers, frames, label, std::move(path));
    }
    VorbisDecoder::Result decoded = VorbisDecoder::Decode(bytes);
    if (!decoded.Error.empty()) {
        throw AssetError(label + ": " + decoded.Error);
    }
    return std::make_shared<AudioClip>(std::move(path), decoded.Channels, decoded.SampleRate,
                                       std::move(decoded.Samples));
}

std::shared_ptr<AudioClip> OggReader::Streamed(std::vector<std::uint8_t> bytes,
                                               const OggVorbisHeaders::Result& headers, std::int64_t frames,
                                               const std::string& label, std::string path) {
    // The setup header is read now, so that a damaged file fails at load as a decoded one does.
    std::string error;
    if (!VorbisStream::Open(bytes, error)) {
        throw AssetError(label + ": " + error);
    }
    return std::make_shared<AudioClip>(std::move(path), headers.Channels, headers.SampleRate, frames,
                                       std::move(bytes));
}

} // namespace Platform
