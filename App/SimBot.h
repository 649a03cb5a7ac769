#pragma once

#include "App/SimulateOptions.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

class StoreTreeComp;

// A player of `grove simulate`, who sees the scene before each frame and answers with script
// commands ("drag 3 7", "click StoreButton", "key back"), so that what it did replays as a script.
// It acts only while the pointer is free of its last gesture. idle never acts; greedy merges the
// first pair it sees, buys the dearest tree that a press buys, then presses the boost button five
// times a second; casual looks every CasualLookFrames, merges every pair and buys the cheapest
// tree, then looks away. In the store both scroll the list, as a player would, until the row they
// want is in view.
class SimBot {
public:
    static constexpr long CasualLookFrames = 10 * 30;

    explicit SimBot(SimulateOptions::Bot bot) : _bot(bot) {}

    // The commands for the turn of `frame`, before its update.
    std::vector<std::string> Choose(const Platform::Scene& scene, long frame);

    // The path that a script's click takes to `object`, with [N] where siblings share its name.
    static std::string PathOf(const Platform::GameObject& object);

private:
    std::vector<std::string> Act(const Platform::Scene& scene, long frame);
    std::vector<std::string> Shop(const Platform::Scene& scene, long frame);
    std::vector<std::string> ScrollTowards(const Platform::Scene& scene, Platform::GameObject& button,
                                           long frame);
    std::vector<std::string> LeaveTheStore(long frame);
    const StoreTreeComp* RowToBuy(const Platform::Scene& scene) const;
    static bool AnotherPanelShown(const Platform::Scene& scene, bool storeIsOurs);
    std::vector<std::string> Hold(long untilFrame, std::string command);
    std::vector<std::string> LookAway(long frame);

    SimulateOptions::Bot _bot;
    // The first frame at which the bot may act again (its gesture has let go of the pointer).
    long _nextFrame = 0;
    // The bot opened the store and buys in it until nothing more goes through.
    bool _shopping = false;
    // The first frame at which the bot opens the store again after a visit that bought nothing.
    long _nextShopFrame = 0;
    // A scroll of the store's list in progress: its commands still to give, one a turn.
    std::deque<std::string> _gesture;
    // Where the wanted row stood before the last scroll: one that did not move is as far as it goes.
    std::optional<float> _rowYBeforeScroll;
};
