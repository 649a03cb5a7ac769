// Draws the lesson's pointing hand into the asset folder: `make assets` runs it.

#include "Tools/HandSprite/HandSprite.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Draws the lesson's pointing hand (Sprites/Hand.png) into the asset folder."};
    std::string out = GROVE_DEFAULT_ASSETS;
    app.add_option("--out", out, "the asset folder to write into")->capture_default_str();
    // On --help or a bad argument this macro returns from main with CLI11's own exit code, so
    // nothing is drawn.
    CLI11_PARSE(app, argc, argv);
    try {
        const std::filesystem::path file = std::filesystem::path(out) / "Sprites" / "Hand.png";
        // Makes the missing folders on the way to the file; ones that already exist are no error.
        std::filesystem::create_directories(file.parent_path());
        HandSprite::HandSprite::Draw().WritePng(file);
        std::cout << "drew " << file.string() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "grove_hand_sprite: " << error.what() << "\n";
        // A nonzero exit code makes the make target fail.
        return 1;
    }
    return 0;
}
