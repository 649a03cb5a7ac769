/*
 * Encodes mono 16-bit samples into an Ogg Vorbis stream in memory and writes bytes to disk as a
 * separate step. Samples enter the analysis in chunks, come out as blocks, become packets and are
 * gathered into pages, whose bytes are appended to one vector. The headers must go through the
 * stream before any sound, and the end must be signalled before the last pages are flushed.
 */
#include "Tools/Sounds/VorbisFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace GroveTools {

namespace {

// libvorbis's state, cleared in the order its documentation asks for.
struct Encoder {
    // Zeroed from the start, so that the destructor can clear the parts not yet set up when Encode
    // throws early.
    vorbis_info Info{};
    vorbis_comment Comment{};
    vorbis_dsp_state Dsp{};
    vorbis_block Block{};
    ogg_stream_state Stream{};

    Encoder() {
        vorbis_info_init(&Info);
        vorbis_comment_init(&Comment);
    }
    ~Encoder() {
        ogg_stream_clear(&Stream);
        vorbis_block_clear(&Block);
        vorbis_dsp_clear(&Dsp);
        vorbis_comment_clear(&Comment);
        vorbis_info_clear(&Info);
    }
    // The block points to the analysis state and that to the info, so a copy would share pointers
    // and free them twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Hands every finished block to the stream and takes the pages that are full.
void Drain(Encoder& encoder, std::vector<std::uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&encoder.Dsp, &encoder.Block) == 1) {
        // No packet is asked for here, since the bitrate stage hands the packets out below.
        vorbis_analysis(&encoder.Block, nullptr);
        vorbis_bitrate_addblock(&encoder.Block);
        while (vorbis_bitrate_flushpacket(&encoder.Dsp, &packet) == 1) {
            ogg_stream_packetin(&encoder.Stream, &packet);
            while (ogg_stream_pageout(&encoder.Stream, &page) != 0) {
                // The page only points into the stream's own buffers, so its bytes are copied
                // before the next call reuses them.
                Append(out, page);
            }
        }
    }
}

} // namespace

std::vector<std::uint8_t> VorbisFile::Encode(std::span<const std::int16_t> samples, int rate, float quality,
                                             int serial) {
    Encoder encoder;
    if (vorbis_encode_init_vbr(&encoder.Info, 1, rate, quality) != 0) {
        throw std::runtime_error("the Vorbis encoder refuses quality " + std::to_string(quality));
    }
    vorbis_comment_add_tag(&encoder.Comment, "TITLE", "Grove");
    // The order matters: the analysis reads the settings chosen in Info, and the block is tied to
    // the analysis state.
    vorbis_analysis_init(&encoder.Dsp, &encoder.Info);
    vorbis_block_init(&encoder.Dsp, &encoder.Block);
    ogg_stream_init(&encoder.Stream, serial);

    std::vector<std::uint8_t> out;
    ogg_packet identification, comment, codebooks;
    vorbis_analysis_headerout(&encoder.Dsp, &encoder.Comment, &identification, &comment, &codebooks);
    ogg_stream_packetin(&encoder.Stream, &identification);
    ogg_stream_packetin(&encoder.Stream, &comment);
    ogg_stream_packetin(&encoder.Stream, &codebooks);
    // The headers on pages of their own, so that the sound starts on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&encoder.Stream, &page) != 0) {
        Append(out, page);
    }

    constexpr std::size_t Chunk = 4096;
    // Small chunks keep the encoder's buffer from growing to the whole clip; 10000 samples go in
    // as 4096, 4096 and 1808.
    for (std::size_t from = 0; from < samples.size(); from += Chunk) {
        const std::size_t count = std::min(Chunk, samples.size() - from);
        float** buffer = vorbis_analysis_buffer(&encoder.Dsp, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            // There is a single channel, buffer[0]. The division maps 16-bit values into -1 up to
            // just below 1.
            buffer[0][i] = static_cast<float>(samples[from + i]) / 32768.0f;
        }
        vorbis_analysis_wrote(&encoder.Dsp, static_cast<int>(count));
        Drain(encoder, out);
    }
    // A count of 0 marks the end of the sound and lets the encoder release its last blocks. The
    // flush after it forces out the page that is not yet full.
    vorbis_analysis_wrote(&encoder.Dsp, 0);
    Drain(encoder, out);
    while (ogg_stream_flush(&encoder.Stream, &page) != 0) {
        Append(out, page);
    }
    return out;
}

void VorbisFile::Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened leaves the stream failed, so this check catches that as well
    // as a failed write.
    if (!stream) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace GroveTools
