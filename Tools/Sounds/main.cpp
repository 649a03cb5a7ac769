// Makes the game's sound effects (Sounds/*.wav) and music (Music/*.ogg) under an asset folder, and a
// picture of each under a plot folder:
//
//     grove_sounds Assets docs/sounds
//
// The same program makes the same bytes every time: every random choice comes from a fixed seed.
#include "Platform/Assets/VorbisDecoder.h"
#include "Tools/Sounds/ClipPlot.h"
#include "Tools/Sounds/EffectDesigns.h"
#include "Tools/Sounds/LoudnessMeter.h"
#include "Tools/Sounds/MusicComposer.h"
#include "Tools/Sounds/VorbisFile.h"
#include "Tools/Sounds/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace GroveTools;

namespace {

// Music sits well under the effects: about -18 LUFS, as calm background music does.
constexpr double MusicLoudness = -18.0;
// Small files: mono at a modest quality is plenty for soft pads and plucks.
constexpr float MusicQuality = 0.2f;
constexpr int SerialBase = 0x47'52'56'00; // "GRV" and the track's number
constexpr double EdgeSeconds = 0.05;

Signal FromPcm(const std::vector<std::int16_t>& pcm) {
    Signal sound(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        sound[i] = pcm[i] / 32767.0;
    }
    return sound;
}

// The level where one track ends and the next begins, in dBFS.
double EdgeLevel(const Signal& sound, bool atEnd) {
    const auto frames = std::min(sound.Size(), static_cast<std::size_t>(EdgeSeconds * Signal::Rate));
    const std::size_t from = atEnd ? sound.Size() - frames : 0;
    double power = 0;
    for (std::size_t i = from; i < from + frames; ++i) {
        power += sound[i] * sound[i];
    }
    const double rms = std::sqrt(power / static_cast<double>(std::max<std::size_t>(frames, 1)));
    return LoudnessMeter::Decibels(std::max(rms, 1e-9));
}

void Report(const std::string& name, const Signal& sound, std::uintmax_t bytes) {
    std::printf("%-16s %7.3f s  peak %6.2f dBFS  loudness %6.2f LUFS  rms %6.2f dBFS  %8ju bytes\n",
                name.c_str(), sound.Seconds(), LoudnessMeter::Decibels(sound.Peak()),
                LoudnessMeter::Loudness(sound), LoudnessMeter::RmsLevel(sound), bytes);
}

void MakeEffects(const std::filesystem::path& assets, const std::filesystem::path& plots) {
    std::filesystem::create_directories(assets / "Sounds");
    for (const EffectDesigns::Effect& effect : EffectDesigns::All()) {
        const auto file = assets / "Sounds" / (effect.Name + ".wav");
        const auto pcm = effect.Sound.ToPcm16();
        WavFile::Write(file, pcm, Signal::Rate);
        const Signal written = FromPcm(pcm);
        ClipPlot(written).Write(plots / (effect.Name + ".png"));
        Report("Sounds/" + effect.Name, written, std::filesystem::file_size(file));
    }
}

void MakeMusic(const std::filesystem::path& assets, const std::filesystem::path& plots) {
    std::filesystem::create_directories(assets / "Music");
    int track = 0;
    for (const MusicComposer::Style& style : MusicComposer::Playlist()) {
        Signal music = MusicComposer(style).Compose();
        music.Scale(std::pow(10.0, (MusicLoudness - LoudnessMeter::Loudness(music)) / 20.0));
        const auto bytes =
            VorbisFile::Encode(music.ToPcm16(), Signal::Rate, MusicQuality, SerialBase + track++);
        const auto file = assets / "Music" / (style.Name + ".ogg");
        VorbisFile::Write(file, bytes);

        // Judged as the game will hear it: decoded again.
        const auto decoded = Platform::VorbisDecoder::Decode(bytes);
        if (!decoded.Error.empty()) {
            throw std::runtime_error(file.string() + " does not decode: " + decoded.Error);
        }
        const Signal heard = FromPcm(decoded.Samples);
        ClipPlot plot(heard);
        plot.AddEdges();
        plot.Write(plots / (style.Name + ".png"));
        Report("Music/" + style.Name, heard, bytes.size());
        std::printf("%-16s %.0f bpm, %d bars; first 50 ms %6.1f dBFS, last 50 ms %6.1f dBFS\n", "",
                    style.BeatsPerMinute, style.Bars, EdgeLevel(heard, false), EdgeLevel(heard, true));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: grove_sounds ASSET_FOLDER PLOT_FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path assets = argv[1];
        const std::filesystem::path plots = argv[2];
        std::filesystem::create_directories(plots);
        MakeEffects(assets, plots);
        MakeMusic(assets, plots);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "grove_sounds: %s\n", error.what());
        return 1;
    }
    return 0;
}
