#include "App/SimBot.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Ui/RectTransform.h"
#include "Source/Action/Game.h"
#include "Source/Action/GameData.h"
#include "Source/Action/TreeData.h"
#include "Source/Comps/ClosePanelUi.h"
#include "Source/Comps/StoreTreeComp.h"
#include "Source/Single/Store.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char* StorePanelPath = "Store/StoreCanvas/StorePanel";
constexpr const char* StoreScrollPath = "Store/StoreCanvas/StorePanel/StoreFace/StoreScroll";
// A drag holds the pointer for its moves and its release; a click for its release.
constexpr long DragFrames = 12;
constexpr long ClickFrames = 2;
// Greedy presses boost as fast as a finger keeps it up for hours: five presses a second.
constexpr long BoostFrames = 6;
// A panel that the back key closes, or that a click opens, is settled a frame later.
constexpr long PanelFrames = 3;

bool Shown(const Platform::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy() && !object->BeingDestroyed();
}

Platform::GameObject* BuyButtonOf(const StoreTreeComp& row) {
    for (const auto& child : row.GameObject().Children()) {
        if (child->Name() == "BuyButton") {
            return child.get();
        }
    }
    return nullptr;
}

// A row scrolled out of the list's view takes no press: the bot, as a player, presses only the
// rows that it sees.
bool InView(const Platform::Scene& scene, Platform::GameObject& button) {
    Platform::GameObject* list = scene.Find(StoreScrollPath);
    auto* listRect = list != nullptr ? list->GetComponent<Platform::Ui::RectTransform>() : nullptr;
    auto* buttonRect = button.GetComponent<Platform::Ui::RectTransform>();
    if (listRect == nullptr || buttonRect == nullptr) {
        return false;
    }
    const Platform::Ui::Rect shown = buttonRect->ScreenRect();
    return listRect->ScreenRect().Contains((shown.Min + shown.Max) * 0.5f);
}

} // namespace

std::vector<std::string> SimBot::Choose(const Platform::Scene& scene, long frame) {
    if (_bot == SimulateOptions::Bot::Idle || frame < _nextFrame) {
        return {};
    }
    if (Platform::Singleton<Game>::Find() == nullptr) {
        return {};
    }
    return Act(scene, frame);
}

std::string SimBot::PathOf(const Platform::GameObject& object) {
    const Platform::GameObject* parent = object.Parent();
    std::string name = object.Name();
    if (parent != nullptr) {
        int before = 0;
        int same = 0;
        bool passed = false;
        for (const auto& sibling : parent->Children()) {
            if (sibling.get() == &object) {
                passed = true;
            }
            if (sibling->Name() == object.Name()) {
                ++same;
                before += passed ? 0 : 1;
            }
        }
        // Appended rather than joined with +, on which g++ 12 warns falsely (-Wrestrict) in Release.
        if (same > 1) {
            name += '[';
            name += std::to_string(before);
            name += ']';
        }
        std::string path = PathOf(*parent);
        path += '/';
        path += name;
        return path;
    }
    return name;
}

std::vector<std::string> SimBot::Act(const Platform::Scene& scene, long frame) {
    if (AnotherPanelShown(scene, _shopping)) {
        return Hold(frame + PanelFrames, "key back");
    }
    if (_shopping) {
        return Shop(scene, frame);
    }
    if (const std::optional<std::array<int, 2>> pair = Game::Instance().GetMergableTrees()) {
        return Hold(frame + DragFrames,
                    "drag " + std::to_string((*pair)[0]) + " " + std::to_string((*pair)[1]));
    }
    if (frame >= _nextShopFrame && RowToBuy(scene, false) != nullptr) {
        _shopping = true;
        return Hold(frame + PanelFrames, "click StoreButton");
    }
    if (_bot == SimulateOptions::Bot::Greedy && Shown(scene.Find("RainbowButton"))) {
        return Hold(frame + BoostFrames, "click RainbowButton");
    }
    return LookAway(frame);
}

// In the open store: a row that a press buys, until none is left, then the store is closed.
std::vector<std::string> SimBot::Shop(const Platform::Scene& scene, long frame) {
    if (!Shown(scene.Find(StorePanelPath))) {
        _shopping = false;
        return {};
    }
    const StoreTreeComp* row = RowToBuy(scene, true);
    if (row == nullptr) {
        // What buys is out of view: the bot shops again a while later rather than at once.
        _shopping = false;
        _nextShopFrame = frame + CasualLookFrames;
        return Hold(frame + PanelFrames, "key back");
    }
    return Hold(frame + ClickFrames, "click " + PathOf(*BuyButtonOf(*row)));
}

// Greedy buys the dearest tree whose purchase goes through, casual the cheapest.
const StoreTreeComp* SimBot::RowToBuy(const Platform::Scene& scene, bool inView) const {
    const int lastUnlocked = GameData::Instance().GetLastUnlockedTree();
    const StoreTreeComp* chosen = nullptr;
    for (const StoreTreeComp* row : scene.FindObjectsOfType<StoreTreeComp>(true)) {
        if (row->TreeData == nullptr || row->TreeData->Level >= lastUnlocked ||
            !Store::PurchaseGoesThrough(row->TreeData->Price())) {
            continue;
        }
        Platform::GameObject* button = BuyButtonOf(*row);
        if (button == nullptr || (inView && !InView(scene, *button))) {
            continue;
        }
        const bool better = chosen == nullptr || (_bot == SimulateOptions::Bot::Greedy
                                                      ? row->TreeData->Price() > chosen->TreeData->Price()
                                                      : row->TreeData->Price() < chosen->TreeData->Price());
        if (better) {
            chosen = row;
        }
    }
    return chosen;
}

// A panel over the board (the new tree's card, the welcome back): the back key closes it, as a
// player would close it to go on playing. The store counts only when the bot did not open it.
bool SimBot::AnotherPanelShown(const Platform::Scene& scene, bool storeIsOurs) {
    const Platform::GameObject* store = scene.Find(StorePanelPath);
    for (const ClosePanelUi* close : scene.FindObjectsOfType<ClosePanelUi>()) {
        const Platform::GameObject* panel = close->Panel.Get();
        if (Shown(panel) && !(storeIsOurs && panel == store)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> SimBot::Hold(long untilFrame, std::string command) {
    _nextFrame = untilFrame;
    return {std::move(command)};
}

std::vector<std::string> SimBot::LookAway(long frame) {
    if (_bot == SimulateOptions::Bot::Casual) {
        _nextFrame = frame + CasualLookFrames;
    }
    return {};
}
