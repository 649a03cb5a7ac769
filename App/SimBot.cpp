#include "App/SimBot.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Device/Screen.h"
#include "Platform/Ui/RectTransform.h"
#include "Source/Action/Game.h"
#include "Source/Action/GameData.h"
#include "Source/Action/TreeData.h"
#include "Source/Comps/ClosePanelUi.h"
#include "Source/Comps/StoreTreeComp.h"
#include "Source/Single/Store.h"

#include <algorithm>
#include <cmath>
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

std::optional<Platform::Ui::Rect> ScreenRectOf(Platform::GameObject* object) {
    auto* rect = object != nullptr ? object->GetComponent<Platform::Ui::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return std::nullopt;
    }
    return rect->ScreenRect();
}

glm::vec2 CentreOf(const Platform::Ui::Rect& rect) {
    return (rect.Min + rect.Max) * 0.5f;
}

// A row scrolled out of the list's view takes no press: the bot, as a player, presses only the
// rows that it sees.
bool InView(const Platform::Scene& scene, Platform::GameObject& button) {
    const std::optional<Platform::Ui::Rect> list = ScreenRectOf(scene.Find(StoreScrollPath));
    const std::optional<Platform::Ui::Rect> shown = ScreenRectOf(&button);
    return list && shown && list->Contains(CentreOf(*shown));
}

// A pointer command at a point of the game's pixels, in the screen's pixels that a script gives.
std::string PointerCommand(const Platform::Scene& scene, const char* command, glm::vec2 point) {
    if (scene.HasScreen()) {
        const Platform::Screen& screen = scene.Screen();
        point *= glm::vec2(screen.Width(), screen.Height()) /
                 glm::vec2(screen.RenderWidth(), screen.RenderHeight());
    }
    std::string line = command;
    line += ' ';
    line += std::to_string(std::lround(point.x));
    line += ' ';
    line += std::to_string(std::lround(point.y));
    return line;
}

} // namespace

std::vector<std::string> SimBot::Choose(const Platform::Scene& scene, long frame) {
    if (_bot == SimulateOptions::Bot::Idle || frame < _nextFrame) {
        return {};
    }
    if (!_gesture.empty()) {
        std::string command = std::move(_gesture.front());
        _gesture.pop_front();
        return Hold(frame + (_gesture.empty() ? PanelFrames : 1), std::move(command));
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
    if (frame >= _nextShopFrame && RowToBuy(scene) != nullptr) {
        _shopping = true;
        return Hold(frame + PanelFrames, "click StoreButton");
    }
    if (_bot == SimulateOptions::Bot::Greedy && Shown(scene.Find("RainbowButton"))) {
        return Hold(frame + BoostFrames, "click RainbowButton");
    }
    return LookAway(frame);
}

// In the open store: the row to buy, scrolled into view first, until none is left; then the store
// is closed.
std::vector<std::string> SimBot::Shop(const Platform::Scene& scene, long frame) {
    if (!Shown(scene.Find(StorePanelPath))) {
        _shopping = false;
        return {};
    }
    const StoreTreeComp* row = RowToBuy(scene);
    Platform::GameObject* button = row != nullptr ? BuyButtonOf(*row) : nullptr;
    if (button == nullptr) {
        return LeaveTheStore(frame);
    }
    if (InView(scene, *button)) {
        _rowYBeforeScroll.reset();
        return Hold(frame + ClickFrames, "click " + PathOf(*button));
    }
    return ScrollTowards(scene, *button, frame);
}

// A drag on the list that brings `button` towards its middle, by at most a third of the list's
// height, so that the finger stays on the list.
std::vector<std::string> SimBot::ScrollTowards(const Platform::Scene& scene, Platform::GameObject& button,
                                               long frame) {
    const std::optional<Platform::Ui::Rect> list = ScreenRectOf(scene.Find(StoreScrollPath));
    const std::optional<Platform::Ui::Rect> shown = ScreenRectOf(&button);
    if (!list || !shown || (_rowYBeforeScroll && *_rowYBeforeScroll == CentreOf(*shown).y)) {
        // The list goes no further (or is not there): what buys stays out of reach this time.
        return LeaveTheStore(frame);
    }
    _rowYBeforeScroll = CentreOf(*shown).y;
    const glm::vec2 from = CentreOf(*list);
    const float reach = (list->Max.y - list->Min.y) / 3;
    const float by = std::clamp(from.y - CentreOf(*shown).y, -reach, reach);
    _gesture = {PointerCommand(scene, "move", from + glm::vec2(0, by / 2)),
                PointerCommand(scene, "move", from + glm::vec2(0, by)),
                PointerCommand(scene, "release", from + glm::vec2(0, by))};
    return Hold(frame + 1, PointerCommand(scene, "press", from));
}

std::vector<std::string> SimBot::LeaveTheStore(long frame) {
    _shopping = false;
    _rowYBeforeScroll.reset();
    _nextShopFrame = frame + CasualLookFrames;
    return Hold(frame + PanelFrames, "key back");
}

// Greedy buys the dearest tree whose purchase goes through, casual the cheapest.
const StoreTreeComp* SimBot::RowToBuy(const Platform::Scene& scene) const {
    const int lastUnlocked = GameData::Instance().GetLastUnlockedTree();
    const StoreTreeComp* chosen = nullptr;
    for (const StoreTreeComp* row : scene.FindObjectsOfType<StoreTreeComp>(true)) {
        if (row->TreeData == nullptr || row->TreeData->Level >= lastUnlocked ||
            !Store::PurchaseGoesThrough(row->TreeData->Price())) {
            continue;
        }
        Platform::GameObject* button = BuyButtonOf(*row);
        if (button == nullptr) {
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
