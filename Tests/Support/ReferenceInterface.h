#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class GameObject;
class Scene;
class Sprite;
namespace Ui {
class Canvas;
}
} // namespace Platform

namespace GroveTests {

// One line of the game's translation table: its key and its text in the eight languages.
struct TranslationEntry {
    std::string Key;
    std::array<std::string, 8> Texts;
};

// The interface and the particles of the reference pictures, built into a scene that has a screen
// (a headless player's): what the drawing tests compare and the whole reference scene reuses.
class ReferenceInterface {
public:
    // The table's columns, in order.
    static constexpr std::array<std::string_view, 8> Languages{"en", "tr", "de", "fr",
                                                               "es", "it", "nl", "pl"};
    // The key whose sentence every language's line shows.
    static constexpr std::string_view SentenceKey = "ad_is_not_ready";

    // Every entry of Assets/Translations/TransDict.txt, in file order; raises std::runtime_error
    // when the table cannot be read.
    static std::vector<TranslationEntry> TranslationTable();

    // A screen canvas: a title with an outline, a plain panel holding one sentence in each of the
    // eight languages, a sprite image with a semi-transparent image over it, and a button with a
    // label.
    static Platform::Ui::Canvas& Build(Platform::Scene& scene);
    // A burst of soft leaves (alpha-blended) and, on a child, golden sparks (additive) at the
    // origin, playing; the scene's seed fixes every particle.
    static Platform::GameObject& BuildParticleBurst(Platform::Scene& scene);

    // A 64 x 64 leaf on a transparent ground, made here.
    static std::shared_ptr<Platform::Sprite> LeafSprite();
};

} // namespace GroveTests
