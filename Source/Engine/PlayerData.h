#pragma once

#include "Platform/Storage/JsonField.h"
#include "Platform/Storage/JsonResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// The saved state of one player: the board, the gold total, the local date-time of saving and the
// store's price table. Stored as one JSON object with these four members in this order.
class PlayerData {
public:
    // The last tick of 9999-12-31, the latest date-time there is.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    // The board's level array: 25 levels in slot order, -1 for an empty slot.
    std::vector<int> TreeData;
    double TotalGold = 0;
    // Ticks (100 ns since 0001-01-01) of the local date-time of saving, as a decimal integer.
    std::string Time;
    // The price of each tree level.
    std::vector<double> PurchasePrices;

    static constexpr auto JsonFields() {
        return std::tuple{Platform::JsonField{"TreeData", &PlayerData::TreeData},
                          Platform::JsonField{"TotalGold", &PlayerData::TotalGold},
                          Platform::JsonField{"Time", &PlayerData::Time},
                          Platform::JsonField{"PurchasePrices", &PlayerData::PurchasePrices}};
    }

    // Always a text that FromJson reads back: an amount beyond the largest double is written as the
    // largest, a NaN as 0 (JSON has neither).
    std::string ToJson() const;
    // The record written by ToJson, or why the text is not one: not JSON, a missing or mistyped
    // member, a board that is not 25 levels of -1..25, or a time that is not a tick count.
    static Platform::JsonResult<PlayerData> FromJson(std::string_view text);
    // What FromJsonRepairing put right, in the record's own words.
    struct Repairs {
        // One line a slot emptied, in slot order: "slot 3: 26 is not a level of -1..25".
        std::vector<std::string> EmptiedSlots;
        // Why Time could not be read ("time \"-5\" is not a tick count", "time is missing"); Time
        // is then empty, for the caller to date the record.
        std::optional<std::string> BadTime;
    };
    // As FromJson, but a board entry that is no level (26, -2, 2.5, "2") only empties its slot, and
    // a Time that is missing, not a text or not a tick count is only left empty: one bad slot or a
    // bad date is no reason to lose the gold, the prices and the rest of the board.
    static Platform::JsonResult<PlayerData> FromJsonRepairing(std::string_view text, Repairs& repairs);

    // Puts back amounts that would make buying add gold: a price of 0, below 0 or not finite becomes
    // that level's entry of `defaultPrices` (entries past its end stay as they are), a gold total
    // below 0 or not finite becomes 0. Says what was replaced, one line each, in the record's order.
    std::vector<std::string> ReplaceAmountsThatCheat(const std::vector<double>& defaultPrices);

    // A tick count written as decimal digits (no sign, no separators) within 0..MaxTicks.
    static std::optional<std::int64_t> ParseTicks(std::string_view text);
    // The text of Time for a clock at `ticks`, held within 0..MaxTicks: a clock set beyond the
    // year 9999 must not write a record that no later start can read.
    static std::string TicksText(std::int64_t ticks);
};
