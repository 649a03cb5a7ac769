/*
 * Draws each level of the ladder as a square PNG and can gather the same pictures on one sheet. A
 * single portrait object serves the whole loop; each picture is first written with its
 * transparency kept and then blended onto the sheet, which is opaque and filled with cream
 * beforehand. The sheet is saved last, once all the levels are laid on it.
 */
#include "Tools/TreeModels/TreePictures.h"

#include "Platform/Render/Texture2D.h"
#include "Tools/TreeModels/TreeAssetFiles.h"
#include "Tools/TreeModels/TreeLadder.h"
#include "Tools/TreeModels/TreePortrait.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace TreeModels {

namespace {

// The share of the picture's side that a tree's outline (with its shadow) spans: the sprout's and
// the world tree's, the levels between in proportion.
constexpr float SproutFill = 0.66f;
constexpr float WorldTreeFill = 0.92f;

// Level 0 gives 0.66 and level 25 gives 0.92; level 10 gives 0.66 + 0.26 * 0.4 = 0.764.
float FillOf(int level) {
    const float along = static_cast<float>(level) / static_cast<float>(TreeLadder::Levels - 1);
    return SproutFill + (WorldTreeFill - SproutFill) * along;
}

constexpr int SheetColumns = 7;
constexpr int SheetGap = 8;
constexpr glm::vec3 Cream{0.992f, 0.965f, 0.890f};

// Straight alpha laid over the cream: a colour left premultiplied would show as a dark fringe here.
void LayOnSheet(const Platform::Texture2D& picture, int index, Platform::Texture2D& sheet) {
    // Cells fill row by row, with a gap before each: index 9 is column 2 of row 1, so left is 8 +
    // 2 * 264 = 536 and top is 8 + 264 = 272.
    const int left = SheetGap + (index % SheetColumns) * (TreePictures::Side + SheetGap);
    const int top = SheetGap + (index / SheetColumns) * (TreePictures::Side + SheetGap);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const glm::vec4 pixel = glm::vec4(picture.GetPixel(x, y)) / 255.0f;
            const glm::vec3 over = glm::vec3(pixel) * pixel.w + Cream * (1.0f - pixel.w);
            // Converting to bytes cuts the fraction off, so adding 0.5 rounds to the nearest
            // value.
            sheet.SetPixel(left + x, top + y, glm::u8vec4(glm::vec4(over, 1.0f) * 255.0f + 0.5f));
        }
    }
}

Platform::Texture2D CreamSheet() {
    // Rounded up so that a partly filled last row has room: (26 + 6) / 7 = 4 rows.
    constexpr int rows = (TreeLadder::Levels + SheetColumns - 1) / SheetColumns;
    Platform::Texture2D sheet(SheetGap + SheetColumns * (TreePictures::Side + SheetGap),
                              SheetGap + rows * (TreePictures::Side + SheetGap));
    const glm::u8vec4 cream(glm::vec4(Cream, 1.0f) * 255.0f + 0.5f);
    for (int y = 0; y < sheet.Height(); ++y) {
        for (int x = 0; x < sheet.Width(); ++x) {
            sheet.SetPixel(x, y, cream);
        }
    }
    return sheet;
}

} // namespace

void TreePictures::Write(const std::filesystem::path& assets, const std::filesystem::path& folder,
                         const std::filesystem::path& sheetFile) {
    TreePortrait portrait(assets);
    std::filesystem::create_directories(folder);
    Platform::Texture2D sheet = CreamSheet();
    for (int level = 0; level < TreeLadder::Levels; ++level) {
        const Platform::Texture2D picture = portrait.Draw(level, Side, FillOf(level));
        picture.WritePng(folder / (TreeAssetFiles::TemplateName(level) + ".png"));
        LayOnSheet(picture, level, sheet);
    }
    if (!sheetFile.empty()) {
        sheet.WritePng(sheetFile);
    }
}

} // namespace TreeModels
