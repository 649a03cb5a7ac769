// Writes the tree ladder's models into the asset folder: `make assets` runs it. The same program
// always writes the same bytes, and the ladder's test checks that the committed files are them.

#include "Platform/Render/Mesh.h"
#include "Tools/TreeModels/AppIcons.h"
#include "Tools/TreeModels/BoardView.h"
#include "Tools/TreeModels/TreeAssetFiles.h"
#include "Tools/TreeModels/TreeContactSheet.h"
#include "Tools/TreeModels/TreeLadder.h"
#include "Tools/TreeModels/TreePictures.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <glm/common.hpp>
#include <iostream>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text goes out in binary mode, so line ends stay as they are on every platform, and
// truncation leaves no tail of a longer, older file. The folders are made first because opening a
// stream does not make them.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // A stream keeps its errors in its state instead of throwing. Flushing here brings out a
    // failed open or a full disk, which would otherwise pass unseen in the destructor.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// A model dropped from the ladder, or a layer it no longer has, must not linger in the game.
void RemoveStaleFiles(const fs::path& assets, const std::map<std::string, std::string>& files) {
    for (const std::string& folder : TreeModels::TreeAssetFiles::OwnedFolders()) {
        // Iterating over a folder that does not exist would throw, so it is skipped.
        if (!fs::is_directory(assets / folder)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(assets / folder)) {
            // Spelt with a forward slash, as the map's keys must be too: a key in another form
            // would not match, and the file just written for it would be removed. A file
            // `oak.mesh` in folder `Trees` is looked up as `Trees/oak.mesh`.
            const std::string relative = folder + "/" + entry.path().filename().string();
            if (entry.is_regular_file() && !files.contains(relative)) {
                std::cout << "removed " << relative << "\n";
                fs::remove(entry.path());
            }
        }
    }
}

// One line a level, to see the ladder while shaping it.
void PrintLadder() {
    for (const TreeModels::TreeModel& model : TreeModels::TreeLadder::All()) {
        const int level = model.Level;
        std::size_t triangles = 0;
        // The box starts inside out, so the first layer's bounds replace both corners and later
        // layers can only widen it.
        glm::vec3 low(1e9f), high(-1e9f);
        for (const auto& [surface, parts] : model.Layers) {
            const auto mesh = Platform::Mesh::Merged(parts);
            triangles += mesh->TriangleCount();
            low = glm::min(low, mesh->BoundsMin());
            high = glm::max(high, mesh->BoundsMax());
        }
        std::vector<Platform::MeshPart> every;
        for (const auto& [surface, parts] : model.Layers) {
            every.insert(every.end(), parts.begin(), parts.end());
        }
        const TreeModels::BoardView::Silhouette seen = TreeModels::BoardView::Of(every);
        // The farthest reach from the y axis along x or z, not half the box's width: x from -0.3
        // to 0.4 and z from -0.5 to 0.2 give max(0.3, 0.4, 0.5, 0.2) = 0.5.
        const float radius = std::max({-low.x, high.x, -low.z, high.z});
        std::printf("%2d %-14s %3zu triangles  height %.3f  radius %.3f  seen %.3f tall, %.4f square\n",
                    level, model.Species.c_str(), triangles, high.y - low.y, radius, seen.Height, seen.Area);
    }
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the tree ladder's meshes, templates and materials into the asset folder."};
    std::string out = GROVE_DEFAULT_ASSETS;
    std::string sheet;
    std::string pictures;
    std::string picturesSheet;
    std::string icons;
    bool quiet = false;
    app.add_option("--out", out, "the asset folder to write into")->capture_default_str();
    app.add_option("--sheet", sheet, "then draw every tree from the written assets into this PNG");
    app.add_option("--pictures", pictures,
                   "then draw every tree's picture for the card and the store into this folder");
    app.add_option("--pictures-sheet", picturesSheet, "with --pictures, lay them all on cream in this PNG");
    app.add_option("--icons", icons,
                   "then draw the browser game's icons from the World Tree into this folder");
    app.add_flag("--quiet", quiet, "do not print the ladder");
    // On a bad option or --help this returns from main with CLI11's exit code, before anything is
    // written.
    CLI11_PARSE(app, argc, argv);
    try {
        const fs::path assets(out);
        // The whole map is made before the first file is written, so a failure in making it leaves
        // the folder as it was.
        const std::map<std::string, std::string> files = TreeModels::TreeAssetFiles::All();
        for (const auto& [relative, text] : files) {
            WriteFile(assets / relative, text);
        }
        // Goes by the same map as the writes above, and runs before the drawings below, which read
        // the folder.
        RemoveStaleFiles(assets, files);
        if (!quiet) {
            PrintLadder();
        }
        std::cout << "wrote " << files.size() << " files into " << assets.string() << "\n";
        if (!sheet.empty()) {
            TreeModels::TreeContactSheet::Write(assets, sheet);
            std::cout << "drew the ladder into " << sheet << "\n";
        }
        if (!pictures.empty()) {
            TreeModels::TreePictures::Write(assets, pictures, picturesSheet);
            std::cout << "drew " << TreeModels::TreeLadder::Levels << " tree pictures into " << pictures
                      << "\n";
        }
        if (!icons.empty()) {
            TreeModels::AppIcons::Write(assets, icons);
            std::cout << "drew the browser game's icons into " << icons << "\n";
        }
    } catch (const std::exception& error) {
        // Files already written stay in place; the exit code of 1 lets the calling make stop.
        std::cerr << "grove_tree_models: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
