/*
 * Supplies a complete asset folder to run the game on. The real folder is checked first for each
 * clip and tree picture; if one is absent, the folder is copied to a temporary place, the gaps are
 * filled with generated tones and a drawn disc, and the copy is deleted at process exit. The
 * choice is made at the first call of Folder and kept, so later calls return the same path.
 */
#include "Tests/Scenes/GameAssets.h"

#include "Platform/Render/PngWriter.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Placeholder {
    const char* Path;
    double Seconds;
    double Frequency;
    int Rate = 44100;
};

// Music as long as the real tracks (so that a run sees as few track changes), at a low rate to keep
// the files small.
constexpr int MusicRate = 4000;

// The clips the main scene's templates name, as the sound generator writes them.
constexpr std::array<Placeholder, 8> Clips{{{"Sounds/Merge", 0.35, 660.0},
                                            {"Sounds/Coin", 0.06, 1760.0},
                                            {"Sounds/Pop", 0.08, 520.0},
                                            {"Sounds/Purchase", 0.5, 880.0},
                                            {"Sounds/Discover", 1.2, 784.0},
                                            {"Music/Music_A", 64.0, 220.0, MusicRate},
                                            {"Music/Music_B", 71.0, 247.0, MusicRate},
                                            {"Music/Music_C", 67.0, 262.0, MusicRate}}};

// Levels run from 0 to 25, so the last picture looked for is PrefabTree_25.png.
constexpr int TreeLevels = 26;

bool HasClip(const fs::path& root, const std::string& path) {
    return fs::exists(root / (path + ".wav")) || fs::exists(root / (path + ".ogg"));
}

// Pads to two digits to match the file names: level 7 gives PrefabTree_07, level 12 gives
// PrefabTree_12.
std::string SpritePath(int level) {
    return std::string("TreeSprites/PrefabTree_") + (level < 10 ? "0" : "") + std::to_string(level);
}

bool HasEverything(const fs::path& root) {
    for (const Placeholder& clip : Clips) {
        if (!HasClip(root, clip.Path)) {
            return false;
        }
    }
    for (int level = 0; level < TreeLevels; ++level) {
        if (!fs::exists(root / (SpritePath(level) + ".png"))) {
            return false;
        }
    }
    return true;
}

// Appends the lowest `bytes` bytes of the value, least significant first: 4000 is 0x0FA0, so with
// two bytes it becomes A0 0F.
void PutLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

// A green disc on a transparent square, where a tree's picture is still to come.
void WriteStandInPicture(const fs::path& file) {
    constexpr int side = 64;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4), 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The half-pixel shift measures from pixel centres: columns 31 and 32 give -0.5 and
            // 0.5, which keeps the disc of radius 25.6 symmetric.
            const double dx = x - side / 2.0 + 0.5;
            const double dy = y - side / 2.0 + 0.5;
            if (dx * dx + dy * dy < (side / 2.5) * (side / 2.5)) {
                std::uint8_t* pixel = &rgba[static_cast<std::size_t>((y * side + x) * 4)];
                pixel[0] = 90;
                pixel[1] = 170;
                pixel[2] = 70;
                pixel[3] = 255;
            }
        }
    }
    Platform::PngWriter::Write(file, side, side, rgba);
}

// Removes the copy when the process ends.
struct CopyRemover {
    fs::path Folder;
    ~CopyRemover() {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
};

fs::path AssembleCopy() {
    const fs::path source = GROVE_ASSETS;
    const fs::path folder = fs::temp_directory_path() / ("grove-scene-assets-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would make the copy fail, since no
    // overwrite option is given.
    fs::remove_all(folder);
    fs::copy(source, folder, fs::copy_options::recursive);
    for (const Placeholder& clip : Clips) {
        if (!HasClip(folder, clip.Path)) {
            fs::create_directories((folder / clip.Path).parent_path());
            GameAssets::WriteTone(folder / (std::string(clip.Path) + ".wav"), clip.Seconds, clip.Frequency,
                                  clip.Rate);
        }
    }
    for (int level = 0; level < TreeLevels; ++level) {
        const fs::path sprite = folder / (SpritePath(level) + ".png");
        if (!fs::exists(sprite)) {
            fs::create_directories(sprite.parent_path());
            WriteStandInPicture(sprite);
        }
    }
    // Static, so that its destructor runs at process exit; a plain local would delete the folder
    // on return, before its first use.
    static const CopyRemover remover{folder};
    return folder;
}

} // namespace

void GameAssets::WriteTone(const std::filesystem::path& file, double seconds, double frequency,
                           int sampleRate) {
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    std::vector<char> bytes;
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own eight leading bytes: 36 header bytes follow this field,
    // then two bytes per frame. For 0.35 s at 44100 that is 15435 frames and a size of 30906.
    PutLittleEndian(bytes, 36 + frames * 2, 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2); // PCM
    PutLittleEndian(bytes, 1, 2); // mono
    PutLittleEndian(bytes, rate, 4);
    PutLittleEndian(bytes, rate * 2, 4);
    PutLittleEndian(bytes, 2, 2);
    PutLittleEndian(bytes, 16, 2);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(bytes, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double value = 0.2 * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        // The peak is 0.2 * 32767, about 6553, well within 16 bits. Going through the signed type
        // first keeps the two's complement bits of negative samples.
        PutLittleEndian(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767.0)), 2);
    }
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open as well, because writing to an unopened stream leaves it in a failed
    // state.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

const std::filesystem::path& GameAssets::Folder() {
    static const fs::path folder = HasEverything(GROVE_ASSETS) ? fs::path(GROVE_ASSETS) : AssembleCopy();
    return folder;
}
