/*
 * Builds the interface and the particle effect for the reference pictures from fixed positions,
 * colours and texts, so that the same scene comes out each time. Build places its widgets under
 * one canvas root and takes the panel's sentences from the translation table, which is read from
 * disk on each call. The leaf image is computed pixel by pixel instead of loaded.
 * BuildParticleBurst stands apart from the canvas and can be called without it.
 */
#include "Tests/Support/ReferenceInterface.h"

#include "Platform/Assets/Sprite.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/ParticleSystem.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <glm/vec4.hpp>
#include <stdexcept>

namespace GroveTests {

namespace {

using Platform::Ui::HorizontalAlignment;
using Platform::Ui::VerticalAlignment;

// Carriage returns are trimmed too, because the table is opened in binary mode and lines ending in
// CR LF keep their CR after getline. Blank text gives an empty string.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Splits at each bar and keeps empty fields, so the columns hold their places: "a | b|" gives "a",
// "b" and "". An empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = line.find('|', start);
        // Without a further bar the length is npos minus start, which substr cuts to the rest of
        // the line.
        fields.push_back(Trimmed(std::string_view(line).substr(start, bar - start)));
        if (bar == std::string::npos) {
            return fields;
        }
        start = bar + 1;
    }
}

// A widget placed from its parent's top-left corner, in units.
Platform::GameObject& Widget(Platform::Scene& scene, const std::string& name, Platform::GameObject& parent,
                             glm::vec2 position, glm::vec2 size) {
    // Both anchors and the pivot sit at the same corner, so the position is the offset between the
    // two top-left corners and the size does not depend on the parent.
    Platform::GameObject& object = scene.CreateObject(name, &parent);
    auto& transform = object.AddComponent<Platform::Ui::RectTransform>();
    transform.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    transform.SetPivot({0.0f, 0.0f});
    transform.SetAnchoredPosition(position);
    transform.SetSize(size);
    return object;
}

Platform::Ui::Image& AddImage(Platform::GameObject& object, const glm::vec4& colour) {
    auto& image = object.AddComponent<Platform::Ui::Image>();
    image.SetColour(colour);
    return image;
}

Platform::Ui::Text& AddText(Platform::GameObject& object, std::string string, float size,
                            const glm::vec4& colour) {
    auto& text = object.AddComponent<Platform::Ui::Text>();
    text.SetString(std::move(string));
    text.SetFontSize(size);
    text.SetColour(colour);
    return text;
}

// Adding 0.5 before the cast rounds to the nearest step instead of down: 0.5 becomes 128. The
// clamp comes first, as a float outside the byte's range must not be cast.
std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

std::vector<TranslationEntry> ReferenceInterface::TranslationTable() {
    const std::string path = std::string(GROVE_ASSETS) + "/Translations/TransDict.txt";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<TranslationEntry> entries;
    std::string line;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = Fields(line);
        // A usable line has a key and eight texts, so at least nine fields. Shorter lines and
        // lines without a key are skipped silently, and fields after the ninth are ignored.
        if (fields.size() < 1 + Languages.size() || fields[0].empty()) {
            continue;
        }
        TranslationEntry entry{fields[0], {}};
        std::copy_n(fields.begin() + 1, Languages.size(), entry.Texts.begin());
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::shared_ptr<Platform::Sprite> ReferenceInterface::LeafSprite() {
    constexpr int Side = 64;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Side * Side * 4));
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // A leaf along the diagonal: an ellipse in turned coordinates, its edge one pixel soft.
            const float u = (static_cast<float>(x) + 0.5f) / Side * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / Side * 2.0f - 1.0f;
            // 0.7071 is about 1 / sqrt(2), which makes this a 45 degree turn without scaling. The
            // value grows as x rises and y falls.
            const float along = (u - v) * 0.7071f;
            const float across = (u + v) * 0.7071f;
            // Reach is 0 at the centre and 1 on the outline, whose half-axes are sqrt(0.9), about
            // 0.95, and sqrt(0.2), about 0.45.
            const float reach = std::sqrt(along * along / 0.9f + across * across / 0.2f);
            // Side / 4 is 16, so the leaf is opaque up to a reach of 0.9375 and fades to nothing
            // at 1; a reach of 0.975 gives an alpha of 0.4.
            const float alpha = std::clamp((1.0f - reach) * Side / 4.0f, 0.0f, 1.0f);
            const float vein = std::abs(across) < 0.04f ? 0.6f : 1.0f;
            // Inside the outline this runs from about 0.51 at one tip to 0.99 at the other.
            const float light = 0.75f + 0.25f * along;
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * Side + x) * 4)];
            p[0] = Byte(0.25f * light * vein);
            p[1] = Byte(0.72f * light * vein);
            p[2] = Byte(0.22f * light * vein);
            p[3] = Byte(alpha);
        }
    }
    return std::make_shared<Platform::Sprite>("Generated/Leaf", Side, Side, std::move(pixels));
}

Platform::Ui::Canvas& ReferenceInterface::Build(Platform::Scene& scene) {
    Platform::GameObject& root = scene.CreateObject("ReferenceCanvas");
    auto& canvas = root.AddComponent<Platform::Ui::Canvas>();

    Platform::GameObject& title = Widget(scene, "Title", root, {40, 50}, {1000, 170});
    auto& titleText = AddText(title, "Grove", 120.0f, {1.0f, 0.8f, 0.2f, 1.0f});
    titleText.SetBold(true);
    titleText.SetAlignment(HorizontalAlignment::Centre, VerticalAlignment::Middle);
    titleText.SetOutlineColour({0.25f, 0.15f, 0.05f, 1.0f});
    titleText.SetOutlineWidth(6.0f);

    Platform::GameObject& panel = Widget(scene, "Panel", root, {40, 240}, {1000, 1010});
    AddImage(panel, {0.98f, 0.95f, 0.86f, 1.0f});
    const std::vector<TranslationEntry> table = TranslationTable();
    const auto sentence = std::find_if(
        table.begin(), table.end(), [](const TranslationEntry& entry) { return entry.Key == SentenceKey; });
    // The line loop below dereferences the iterator, so a missing key has to stop the build here.
    if (sentence == table.end()) {
        throw std::runtime_error("the translation table has no " + std::string(SentenceKey));
    }
    // Lines start 124 units apart and are 116 high, which leaves gaps of 8. The eighth starts at
    // 20 + 7 * 124 = 888 and ends at 1004, just inside the panel's 1010; a ninth language would
    // need a new layout.
    for (std::size_t i = 0; i < Languages.size(); ++i) {
        Platform::GameObject& line = Widget(scene, "Line_" + std::string(Languages[i]), panel,
                                            {30, 20 + 124 * static_cast<float>(i)}, {940, 116});
        AddText(line, sentence->Texts[i], 42.0f, {0.2f, 0.2f, 0.2f, 1.0f});
    }

    Platform::GameObject& leaf = Widget(scene, "Leaf", root, {90, 1310}, {320, 320});
    Platform::Ui::Image& leafImage = AddImage(leaf, {1.0f, 1.0f, 1.0f, 1.0f});
    leafImage.SetSprite(LeafSprite());
    // The leaf spans x 90 to 410 and y 1310 to 1630, so the veil covers a corner of 120 x 180
    // units and leaves the rest bare. Blending shows only in that overlap.
    Platform::GameObject& veil = Widget(scene, "Veil", root, {290, 1450}, {300, 300});
    AddImage(veil, {0.85f, 0.2f, 0.3f, 0.5f});

    Platform::GameObject& button = Widget(scene, "Button", root, {640, 1450}, {380, 170});
    AddImage(button, {0.3f, 0.68f, 0.35f, 1.0f});
    button.AddComponent<Platform::Ui::Button>();
    // The label is the button's child and has its full size, so centring the text in the label
    // centres it on the button.
    Platform::GameObject& label = Widget(scene, "Label", button, {0, 0}, {380, 170});
    auto& labelText = AddText(label, "Play", 72.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    labelText.SetBold(true);
    labelText.SetAlignment(HorizontalAlignment::Centre, VerticalAlignment::Middle);
    return canvas;
}

Platform::GameObject& ReferenceInterface::BuildParticleBurst(Platform::Scene& scene) {
    Platform::GameObject& root = scene.CreateObject("ParticleBurst");
    auto& leaves = root.AddComponent<Platform::ParticleSystem>();
    leaves.Bursts = {{0.0f, 40}};
    leaves.Lifetime = {1.2f, 1.6f};
    leaves.StartSpeed = {1.5f, 3.0f};
    leaves.Spread = 70.0f;
    leaves.Gravity = {0.0f, -3.0f, 0.0f};
    leaves.StartSize = {0.25f, 0.45f};
    leaves.StartColour = {0.35f, 0.75f, 0.3f, 1.0f};
    // The keys are both white and differ only in alpha, so the gradient fades without changing the
    // hue.
    leaves.ColourOverLife = Platform::ColourGradient(glm::vec4(1.0f));
    leaves.ColourOverLife.AddKey(1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    leaves.Blend = Platform::ParticleBlend::Alpha;

    // As a child of the returned root, the sparks move with the leaves when a caller places the
    // burst.
    Platform::GameObject& sparksObject = scene.CreateObject("Sparks", &root);
    auto& sparks = sparksObject.AddComponent<Platform::ParticleSystem>();
    sparks.Bursts = {{0.0f, 30}};
    sparks.Lifetime = {0.8f, 1.2f};
    sparks.StartSpeed = {2.0f, 4.0f};
    sparks.Spread = 180.0f;
    sparks.Gravity = {0.0f, -1.0f, 0.0f};
    sparks.StartSize = {0.12f, 0.22f};
    sparks.StartColour = {1.0f, 0.8f, 0.3f, 0.9f};
    sparks.SizeOverLife = Platform::FloatGradient(1.0f);
    sparks.SizeOverLife.AddKey(1.0f, 0.3f);
    sparks.Blend = Platform::ParticleBlend::Additive;

    // Each system is started by its own call, after its settings are complete.
    leaves.Play();
    sparks.Play();
    return root;
}

} // namespace GroveTests
