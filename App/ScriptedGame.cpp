/*
 * Gives a script runner two callbacks, one turning a slot into a screen point and one adding game
 * state to a dump. Each looks up its camera or game anew on every call, so nothing is cached here.
 */
#include "App/ScriptedGame.h"

#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Input/PointerDispatcher.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scripting/ScriptRunner.h"
#include "Source/Action/Game.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"

#include <cmath>

void ScriptedGame::Attach(Platform::ScriptRunner& runner, Platform::Scene& scene) {
    runner.SetSlotPoint([&scene](int slot) { return SlotPoint(scene, slot); });
    runner.Dump().SetGameMembers([](nlohmann::ordered_json& dump) { AddMembers(dump); });
}

std::optional<glm::vec2> ScriptedGame::SlotPoint(const Platform::Scene& scene, int slot) {
    if (slot < 0 || slot >= Forest::NumMaxTrees) {
        return std::nullopt;
    }
    const Platform::Camera* camera = Platform::PointerDispatcher::PickingCamera(scene);
    if (camera == nullptr) {
        return std::nullopt;
    }
    const glm::vec3 point = camera->WorldToScreenPoint(S::IndexToPosition(slot));
    // The negated test also turns away a NaN depth, which `point.z <= 0.0f` would let through; a
    // depth of exactly 0 is refused too.
    if (!(point.z > 0.0f) || !std::isfinite(point.x) || !std::isfinite(point.y)) {
        return std::nullopt;
    }
    return glm::vec2(point.x, point.y);
}

void ScriptedGame::AddMembers(nlohmann::ordered_json& dump) {
    Game* game = Platform::Singleton<Game>::Find();
    // With no game the dump is left as it was, without these four keys.
    if (game == nullptr) {
        return;
    }
    const Forest::LevelArray& board = game->GetTreeData();
    dump["board"] = std::vector<int>(board.begin(), board.end());
    dump["totalGold"] = Gold::TotalGold();
    dump["treeTime"] = game->TreeTime();
    dump["purchasePrices"] = S::PurchasePrices();
}
