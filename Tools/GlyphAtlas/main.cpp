// Writes the glyph atlases of both faces of the interface's font into the asset folder, so that the
// game reads them at start rather than working out their distance fields: `make assets` runs it.

#include "Platform/Ui/Font.h"
#include "Platform/Ui/GlGlyphTextures.h"
#include "Platform/Ui/GlyphAtlasFile.h"
#include "Tools/GlyphAtlas/SampleAtlas.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Writes the glyph atlases of DejaVu Sans (Fonts/*.glyphs) into the asset folder."};
    std::string out = GROVE_DEFAULT_ASSETS;
    app.add_option("--out", out, "the asset folder to write into")->capture_default_str();
    std::string sample;
    app.add_option("--sample", sample,
                   "instead, a small atlas of a few regular letters (the fuzzer's seed) into this file");
    CLI11_PARSE(app, argc, argv);
    using Platform::Ui::FontFace;
    try {
        if (!sample.empty()) {
            const auto& font = Platform::Ui::Font::Shared(FontFace::Regular);
            Platform::Ui::GlyphAtlasFile::Write(
                sample,
                SampleAtlas::Of(Platform::Ui::GlGlyphTextures::SharedAtlas(FontFace::Regular), U"Gold 1"),
                font);
            std::cout << "wrote " << sample << "\n";
            return 0;
        }
        for (const FontFace face : {FontFace::Regular, FontFace::Bold}) {
            const std::filesystem::path file = Platform::Ui::GlyphAtlasFile::PathIn(out, face);
            std::filesystem::create_directories(file.parent_path());
            // The same atlas as the game builds without the file.
            Platform::Ui::GlyphAtlasFile::Write(file, Platform::Ui::GlGlyphTextures::SharedAtlas(face),
                                                Platform::Ui::Font::Shared(face));
            std::cout << "wrote " << file.string() << "\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "grove_glyph_atlas: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
