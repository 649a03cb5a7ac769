#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The saved state of one player: the board, the gold total, the local date-time of saving and the
// store's price table. Stored as one JSON object with these four members in this order.
class PlayerData {
public:
    static constexpr std::size_t NumSlots = 25;
    static constexpr int MinLevel = -1;
    static constexpr int MaxLevel = 25;
    // The last tick of 9999-12-31, the latest date-time there is.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    // The board's level array: 25 levels in slot order, -1 for an empty slot.
    std::vector<int> TreeData;
    double TotalGold = 0;
    // Ticks (100 ns since 0001-01-01) of the local date-time of saving, as a decimal integer.
    std::string Time;
    // The price of each tree level.
    std::vector<double> PurchasePrices;

    std::string ToJson() const;
    // The record written by ToJson. Nothing for text that is not one, with `error` (when given) saying
    // what is wrong: not JSON, a missing or mistyped member, a board that is not 25 levels of -1..25,
    // or a time that is not a tick count.
    static std::optional<PlayerData> FromJson(std::string_view text, std::string* error = nullptr);

    // A tick count written as decimal digits (no sign, no separators) within 0..MaxTicks.
    static std::optional<std::int64_t> ParseTicks(std::string_view text);
};
