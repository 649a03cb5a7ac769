#pragma once

#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>
#include <optional>

namespace Platform {
class Scene;
class ScriptRunner;
} // namespace Platform

// What a scripted run needs of the game: where each board slot is on the screen, for `drag`, and
// the game's members of a state dump (board, totalGold, treeTime, purchasePrices).
class ScriptedGame {
public:
    // Gives `runner` both; `scene` must outlive it.
    static void Attach(Platform::ScriptRunner& runner, Platform::Scene& scene);

    // The screen point of slot `slot` through the picking camera; nothing for a slot off the
    // board or when no camera sees it.
    static std::optional<glm::vec2> SlotPoint(const Platform::Scene& scene, int slot);
    static void AddMembers(nlohmann::ordered_json& dump);
};
