/*
 * Compares what the game shows after each frame with values kept from the frame before. Board,
 * gold and resources are checked in that order, and the first failure ends the call, so the later
 * checks neither run nor update their state. The constructor takes the gold and the prices at once
 * as the first values to compare with, so it belongs after the game's start.
 */
#include "Tests/Soak/FrameChecks.h"

#include "Platform/Core/Scene.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"
#include "Tests/Support/HeapInUse.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace GroveSoak {

namespace {

std::string Levels(const std::vector<int>& levels) {
    std::ostringstream text;
    for (std::size_t slot = 0; slot < levels.size(); ++slot) {
        text << (slot == 0 ? "" : " ") << levels[slot];
    }
    return text.str();
}

} // namespace

FrameChecks::FrameChecks(GameScene& game, Limits limits)
    : _game(game), _limits(limits), _gold(Gold::TotalGold()), _prices(S::PurchasePrices()),
      _nextSample(limits.WarmUpSeconds) {}

std::optional<std::string> FrameChecks::AfterFrame() {
    if (auto failure = CheckBoard()) {
        return failure;
    }
    if (auto failure = CheckGold()) {
        return failure;
    }
    return CheckResources();
}

int FrameChecks::CountOpenFiles() {
    // The listing itself holds a descriptor open and counts it; the baseline and the later samples
    // both include that one, so it cancels out.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

std::optional<std::string> FrameChecks::CheckBoard() {
    const std::vector<int> model = _game.Board();
    const std::vector<int> shown = _game.ShownBoard();
    if (shown != model) {
        return "the view shows the board " + Levels(shown) + " but the forest holds " + Levels(model);
    }
    // Two trees become one only by a merge.
    const long trees = std::count_if(model.begin(), model.end(), [](int level) { return level >= 0; });
    // Six trees after seven count as a merge; seven after seven or five after seven do not.
    _merges += trees == _trees - 1 ? 1 : 0;
    _trees = trees;
    return std::nullopt;
}

std::optional<std::string> FrameChecks::CheckGold() {
    const double gold = Gold::TotalGold();
    const std::vector<double>& prices = S::PurchasePrices();
    double spent = 0;
    for (std::size_t level = 0; level < prices.size() && level < _prices.size(); ++level) {
        // A price that rose from 10 to 12 means 10 was paid, so the old price goes into the sum.
        if (prices[level] > _prices[level]) {
            spent += _prices[level];
            ++_purchases;
        }
    }
    const double before = _gold;
    _gold = gold;
    _prices = prices;
    // Every ordered comparison with NaN is false, so without this test NaN would pass the one
    // below.
    if (!std::isfinite(gold) || gold < 0) {
        return "the gold is " + std::to_string(gold);
    }
    // A purchase pays its price, while the forest goes on earning.
    if (gold < before - spent - 1e-9 * before) {
        return "the gold went down from " + std::to_string(before) + " to " + std::to_string(gold) +
               (spent > 0 ? " although the purchases cost " + std::to_string(spent) : " without a purchase");
    }
    return std::nullopt;
}

std::optional<std::string> FrameChecks::CheckResources() {
    const double now = _game.Scene().Time().GameTime();
    if (now < _nextSample) {
        return std::nullopt;
    }
    // Counted from now, so a long jump in game time gives one sample and not a burst.
    _nextSample = now + 60;
    const std::size_t heap = GroveTests::HeapInUse();
    const int files = CountOpenFiles();
    if (!_heapBaseline) {
        _heapBaseline = heap;
        _heapPeak = heap;
        _fdBaseline = files;
        return std::nullopt;
    }
    _heapPeak = std::max(_heapPeak, heap);
    // Measured against the warm-up and not the last sample, so a slow leak adds up until it fails.
    if (heap > *_heapBaseline + _limits.HeapSlackBytes) {
        return "the heap grew from " + std::to_string(*_heapBaseline) + " to " + std::to_string(heap) +
               " bytes since the warm-up";
    }
    if (files != _fdBaseline) {
        return std::to_string(files) + " file descriptors are open, " + std::to_string(_fdBaseline) +
               " were after the warm-up";
    }
    return std::nullopt;
}

} // namespace GroveSoak
