#include "Source/Engine/PlayerData.h"

#include "Platform/Storage/JsonRecord.h"
#include "Source/Engine/Forest.h"
#include "Source/Engine/Tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int EmptySlot = -1;

// JSON has no infinity or NaN, and a record that holds one could never be read again.
double Writable(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

// Why a record that reads as JSON is still not one this game wrote; empty when it is.
std::string CheckContent(const PlayerData& pd) {
    if (pd.TreeData.size() != static_cast<std::size_t>(Forest::NumMaxTrees)) {
        return "member TreeData: " + std::to_string(pd.TreeData.size()) + " entries instead of " +
               std::to_string(Forest::NumMaxTrees);
    }
    for (std::size_t slot = 0; slot < pd.TreeData.size(); ++slot) {
        const int level = pd.TreeData[slot];
        if (level < EmptySlot || level > Tree::MaxLevel) {
            return "member TreeData: element " + std::to_string(slot) + ": " + std::to_string(level) +
                   " is not a level of " + std::to_string(EmptySlot) + ".." + std::to_string(Tree::MaxLevel);
        }
    }
    if (!PlayerData::ParseTicks(pd.Time)) {
        constexpr std::size_t Longest = 40;
        const std::string shown = pd.Time.size() > Longest ? pd.Time.substr(0, Longest) + "..." : pd.Time;
        return "member Time: \"" + shown + "\" is not a tick count";
    }
    return {};
}

} // namespace

std::string PlayerData::ToJson() const {
    PlayerData writable = *this;
    writable.TotalGold = Writable(TotalGold);
    std::ranges::transform(writable.PurchasePrices, writable.PurchasePrices.begin(), Writable);
    return Platform::JsonRecord::ToJson(writable).Value();
}

Platform::JsonResult<PlayerData> PlayerData::FromJson(std::string_view text) {
    Platform::JsonResult<PlayerData> read = Platform::JsonRecord::FromJson<PlayerData>(text);
    if (!read) {
        return read;
    }
    if (std::string problem = CheckContent(read.Value()); !problem.empty()) {
        return Platform::JsonResult<PlayerData>::Failure(std::move(problem));
    }
    return read;
}

std::optional<std::int64_t> PlayerData::ParseTicks(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    std::int64_t ticks = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (failure != std::errc() || end != text.data() + text.size() || ticks > MaxTicks) {
        return std::nullopt;
    }
    return ticks;
}
