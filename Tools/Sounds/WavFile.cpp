/*
 * Builds the whole WAV file in memory, a 44-byte header and then the samples, and writes it in one
 * call, so that the sizes near the front come from the sample count and need no seeking back.
 */
#include "Tools/Sounds/WavFile.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace GroveTools {

namespace {

void PutLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Takes four characters whatever the text's length, so a tag must have at least four: "fmt " needs
// its space.
void PutText(std::vector<char>& out, const char* text) {
    out.insert(out.end(), text, text + 4);
}

} // namespace

void WavFile::Write(const std::filesystem::path& file, std::span<const std::int16_t> samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    PutText(out, "RIFF");
    // Counts what follows this field: 1000 samples give 36 + 2000 = 2036.
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2); // PCM
    PutLittleEndian(out, 1, 2); // mono
    PutLittleEndian(out, static_cast<std::uint32_t>(rate), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(rate * 2), 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    PutText(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : samples) {
        // The unsigned cast keeps the bits, so -2 goes out as FE FF.
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    std::ofstream stream(file, std::ios::binary);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!stream) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace GroveTools
