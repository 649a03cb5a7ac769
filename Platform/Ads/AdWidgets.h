#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Platform {
class GameObject;
namespace Ui {
class RectTransform;
class Text;
} // namespace Ui
} // namespace Platform

namespace Platform::Ads {

// Building blocks of the local networks' overlay and banner, made in code since the platform has
// no templates of its own: a rect, a filled rect, a centred label.
class AdWidgets {
public:
    AdWidgets() = delete;

    struct Place {
        glm::vec2 AnchorMin{0.5f, 0.5f};
        glm::vec2 AnchorMax{0.5f, 0.5f};
        glm::vec2 Pivot{0.5f, 0.5f};
        glm::vec2 Position{0.0f, 0.0f};
        glm::vec2 Size{0.0f, 0.0f};
    };

    // The whole parent rect.
    static Place Stretched() {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    }

    static Ui::RectTransform& AddRect(GameObject& object, const Place& place);
    static GameObject& Filled(GameObject& parent, std::string name, const Place& place,
                              const glm::vec4& colour, bool takesPointer = false);
    static Ui::Text& Label(GameObject& parent, std::string name, const Place& place, std::string text,
                           float fontSize, bool bold, const glm::vec4& colour);
};

} // namespace Platform::Ads
