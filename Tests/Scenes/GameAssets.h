#pragma once

#include <filesystem>

// The asset folder the scene tests run the game on: the game's own Assets/ when it holds every
// clip and tree picture the main scene names, else a copy of it in a temporary folder with
// placeholders for the missing ones (short tones, a stand-in picture), made once per process.
// Nothing of it is ever written under Assets/.
class GameAssets {
public:
    static const std::filesystem::path& Folder();

    // Writes a 16-bit mono tone of `seconds` at `rate` samples a second.
    static void WriteTone(const std::filesystem::path& file, double seconds, double frequency,
                          int rate = 44100);
};
