/*
 * Keeps a running gold total and derives income from tree levels through a table that grows as
 * higher levels are asked for. Once started, a routine asks the scene's Game for its levels, sums
 * their production per second and adds it to the total, then waits a second and repeats. The total
 * and the table are static, so they outlast any one component and are shared by all callers.
 * Formatting stands apart from that state: it only turns a number and a decimal separator into
 * text.
 */
#include "Source/Single/Gold.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Core/Text.h"
#include "Platform/Device/Device.h"
#include "Source/Action/Game.h"
#include "Source/Ext/DecimalFormat.h"
#include "Source/SC/C.h"

#include <array>
#include <cmath>

namespace {

constexpr double SecondsPerProduction = 2.5;
constexpr double GrowthAboveTable = 0.0567;
// Every amount is formatted with this precision, both below 1000 and after scaling to a magnitude
// character.
constexpr int GoldDecimals = 2;
constexpr double FirstSuffixedAmount = 1000;
// The suffix number indexes both SuffixPowers and SuffixStr, so the two must stay aligned: 2
// selects 1e3 and K, 3 selects 1e6 and M.
constexpr int FirstSuffix = 2;
constexpr int LastSuffix = 21;
// 10^(3(k-1)) for k = 2..21, at index k.
constexpr std::array<double, LastSuffix + 1> SuffixPowers = {
    0,    0,    1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21, 1e24, 1e27,
    1e30, 1e33, 1e36, 1e39, 1e42, 1e45, 1e48, 1e51, 1e54, 1e57, 1e60,
};

} // namespace

Gold& Gold::Instance() {
    return Platform::Singleton<Gold>::Instance();
}

std::map<int, double> Gold::StartingProduction() {
    return {{0, 1.2},    {1, 4},      {2, 12},     {3, 30},      {4, 64},     {5, 130},
            {6, 270},    {7, 550},    {8, 1120},   {9, 2400},    {10, 5000},  {11, 10200},
            {12, 20500}, {13, 41500}, {14, 84000}, {15, 170000}, {16, 360000}};
}

// Reassigning the table also drops the levels added on demand, so one test's high levels do not
// carry over into the next.
void Gold::ResetForTests() {
    _totalGold = 0;
    _levelToGoldProduction = StartingProduction();
}

void Gold::SetGold(double gold) {
    _totalGold = gold;
}

void Gold::AddGold(double gold) {
    _totalGold += gold;
}

void Gold::RemoveGold(double gold) {
    Platform::Log::Error("Removing gold: " + Platform::ToText(gold));
    _totalGold -= gold;
}

double Gold::GetGoldProdPer2500Milisec(int level) {
    if (level < 0) {
        return 0;
    }
    // Missing levels are filled in order because each is computed from the one before: level 17 is
    // 360000 * 2.0567 = 740412. The starting table must not be empty, or rbegin would have nothing
    // to point at.
    for (int next = _levelToGoldProduction.rbegin()->first + 1; next <= level; ++next) {
        const double p = _levelToGoldProduction.rbegin()->second;
        // Each new key is larger than all present, so the end is the right hint for the insertion.
        _levelToGoldProduction.emplace_hint(_levelToGoldProduction.end(), next,
                                            (p + p) + p * GrowthAboveTable);
    }
    // Keys run from 0 without gaps, so find succeeds for any level that gets here. The multiplier
    // is applied to the result and never stored; otherwise it would compound through the growth
    // above. Level 0 gives 1.2 * 2 = 2.4.
    return _levelToGoldProduction.find(level)->second * GoldMultiplier();
}

double Gold::GetGoldProdPerSec(int level) {
    return GetGoldProdPer2500Milisec(level) / SecondsPerProduction;
}

double Gold::GetAllGoldProdPerSec(std::span<const int> levels) {
    double total = 0;
    for (const int level : levels) {
        if (level >= 0) {
            total += GetGoldProdPerSec(level);
        }
    }
    return total;
}

double Gold::GetAllGoldProdPerSec() {
    Game* game = Platform::Singleton<Game>::Find();
    return game != nullptr ? GetAllGoldProdPerSec(game->GetTreeData()) : 0;
}

std::string_view Gold::ActiveDecimalSeparator() {
    // Without a scene or a device (some tests) numbers are written the default way.
    const Platform::Scene* scene = Platform::Scene::Active();
    if (scene == nullptr || !scene->HasDevice()) {
        return Platform::Device::DefaultDecimalSeparator;
    }
    return scene->Device().DecimalSeparator();
}

std::string Gold::GoldToStr(double num) {
    return GoldToStr(num, ActiveDecimalSeparator());
}

std::string Gold::GoldToStr(double num, std::string_view separator) {
    // Written as a negated comparison because NaN compares false with everything and would slip
    // past num <= 0.
    if (!(num > 0)) {
        // Zero, negative and NaN amounts.
        return "0";
    }
    if (num < FirstSuffixedAmount) {
        return DecimalFormat::Format(num, GoldDecimals, separator);
    }
    // The logarithm of infinity is infinite, and converting that to int is undefined, so it has to
    // be caught first.
    if (std::isinf(num)) {
        return "!!!";
    }
    const int e = static_cast<int>(std::log10(num));
    for (int k = FirstSuffix; k <= LastSuffix; ++k) {
        const int p = 3 * (k - 1);
        // Picks the first group of three digits that holds the exponent. For 12345, e is 4 and k =
        // 2 gives p = 3, so 4 < 6 and 12.345 is formatted with K. For 1.5e6, e is 6, which fails
        // at k = 2 and matches k = 3, giving 1.5 with M.
        if (e < p + 3) {
            return DecimalFormat::Format(num / SuffixPowers[static_cast<std::size_t>(k)], GoldDecimals,
                                         separator) +
                   SuffixStr[static_cast<std::size_t>(k)];
        }
    }
    return "!!!";
}

void Gold::OnStart() {
    StartRoutine(AddInGameGold());
}

Platform::Routine Gold::AddInGameGold() {
    while (true) {
        // The credit comes before the wait, so the first second's production is added as soon as
        // the routine runs.
        AddGold(GetAllGoldProdPerSec());
        co_await C::WaitFor1000MiliSecs;
    }
}
