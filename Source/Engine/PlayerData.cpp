/*
 * Turns the player's record into JSON text and back, and checks what a plain read leaves open: the
 * board's size, the range of its levels and the form of the time. FromJson refuses a record at its
 * first fault, while FromJsonRepairing empties bad slots and a bad time, notes them in Repairs and
 * still refuses a board of the wrong size. Neither looks at gold or prices;
 * ReplaceAmountsThatCheat does that as a step of its own, for the caller to run.
 */
#include "Source/Engine/PlayerData.h"

#include "Platform/Core/Text.h"
#include "Platform/Storage/JsonRecord.h"
#include "Source/Engine/Forest.h"
#include "Source/Engine/Tree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Counts as valid in the level checks, so an empty slot is never reported as a fault.
constexpr int EmptySlot = -1;

// JSON has no infinity or NaN, and a record that holds one could never be read again.
double Writable(double value) {
    // Tested apart because a clamp compares, and every comparison with NaN is false, so NaN would
    // pass through it. The infinities do compare, and become the largest finite values.
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

using Json = Platform::JsonRecord::Json;

// Where the reader names a board entry that is not an int; the text goes on with the entry's place.
constexpr std::string_view BoardEntryPlace = "member TreeData: element ";

// Takes 64 bits so that an entry too large for an int is judged at its real value, not after
// narrowing.
bool IsLevel(std::int64_t level) {
    return level >= EmptySlot && level <= Tree::MaxLevel;
}

std::string NotALevel(const std::string& entry) {
    return entry + " is not a level of " + std::to_string(EmptySlot) + ".." + std::to_string(Tree::MaxLevel);
}

// Shortened, as a message shows it.
std::string Shown(std::string text) {
    // The limit applies to the text before the dots: 41 characters come out as 40 and "...".
    constexpr std::size_t Longest = 40;
    return text.size() > Longest ? text.substr(0, Longest) + "..." : text;
}

// Unsigned entries are compared as unsigned. Read as a signed number, 18446744073709551615 would
// turn into -1 and pass for an empty slot. A fraction, or even 3.0, is no integer entry and fails.
bool IsLevelEntry(const Json& entry) {
    if (entry.is_number_unsigned()) {
        return entry.get<std::uint64_t>() <= static_cast<std::uint64_t>(Tree::MaxLevel);
    }
    return entry.is_number_integer() && IsLevel(entry.get<std::int64_t>());
}

// Why the board is not one of 25 slots; empty when it is.
std::string CheckBoardSize(const PlayerData& pd) {
    if (pd.TreeData.size() == static_cast<std::size_t>(Forest::NumMaxTrees)) {
        return {};
    }
    return "member TreeData: " + std::to_string(pd.TreeData.size()) + " entries instead of " +
           std::to_string(Forest::NumMaxTrees);
}

// Stops at the first bad slot and words it with the reader's own prefix, as in "member TreeData:
// element 3: 27 is not a level of -1..25".
std::string CheckLevels(const PlayerData& pd) {
    for (std::size_t slot = 0; slot < pd.TreeData.size(); ++slot) {
        if (!IsLevel(pd.TreeData[slot])) {
            return std::string(BoardEntryPlace) + std::to_string(slot) + ": " +
                   NotALevel(std::to_string(pd.TreeData[slot]));
        }
    }
    return {};
}

std::string CheckTime(const PlayerData& pd) {
    if (PlayerData::ParseTicks(pd.Time)) {
        return {};
    }
    return "member Time: \"" + Shown(pd.Time) + "\" is not a tick count";
}

// Takes the record by value so that callers can move it through; `problem` has to be worked out
// before that move.
Platform::JsonResult<PlayerData> FailureOrRecord(Platform::JsonResult<PlayerData> read,
                                                 const std::string& problem) {
    if (problem.empty()) {
        return read;
    }
    return Platform::JsonResult<PlayerData>::Failure(problem);
}

// Handles boards that were read as whole numbers but hold levels out of range. After
// ReadRepairingValues it finds nothing more, so no slot is noted twice.
void EmptyLevelsOutOfRange(PlayerData& pd, std::vector<std::string>& emptiedSlots) {
    for (std::size_t slot = 0; slot < pd.TreeData.size(); ++slot) {
        if (!IsLevel(pd.TreeData[slot])) {
            emptiedSlots.push_back("slot " + std::to_string(slot) + ": " +
                                   NotALevel(std::to_string(pd.TreeData[slot])));
            pd.TreeData[slot] = EmptySlot;
        }
    }
}

// Where the reader names a Time that is missing or not a text.
constexpr std::string_view MissingTime = "missing member Time";
constexpr std::string_view TimePlace = "member Time: ";

std::string ShownValue(const Json& value) {
    // The replace handler matters: by default, dumping a text with invalid UTF-8 throws, and a
    // mere message would then end the repair.
    return Shown(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A Time of another kind than text, or none, made an empty text.
void EmptyUnreadableTime(Json& record, PlayerData::Repairs& repairs) {
    // Setting a named member on an array or a number would throw, so such a record is left for the
    // reader to refuse.
    if (!record.is_object()) {
        return;
    }
    const auto found = record.find("Time");
    if (found == record.end()) {
        repairs.BadTime = "time is missing";
        record["Time"] = "";
    } else if (!found->is_string()) {
        // Noted first, since the next line overwrites the value being quoted.
        repairs.BadTime = "time " + ShownValue(*found) + " is not a text";
        *found = "";
    }
}

void EmptyUnreadableEntries(Json& record, std::vector<std::string>& emptiedSlots) {
    const auto found = record.find("TreeData");
    // A board that is missing or not an array is not replaced by an empty one; it goes to the
    // reader as it stands.
    if (found == record.end() || !found->is_array()) {
        return;
    }
    Json& board = *found;
    for (std::size_t slot = 0; slot < board.size(); ++slot) {
        Json& entry = board[slot];
        if (!IsLevelEntry(entry)) {
            emptiedSlots.push_back("slot " + std::to_string(slot) + ": " + NotALevel(ShownValue(entry)));
            entry = EmptySlot;
        }
    }
}

// Decides by the wording of the reader's message. If that wording changes, these constants must
// follow, or records that could be repaired are refused.
bool IsRepairable(const std::string& error) {
    return error.starts_with(BoardEntryPlace) || error == MissingTime || error.starts_with(TimePlace);
}

// The record read again with every board entry that is no level (of any JSON kind) made an empty
// slot, and a Time that is no text made an empty one. Only called once the text has parsed, so
// that it is known to be JSON of a sound depth.
Platform::JsonResult<PlayerData> ReadRepairingValues(std::string_view text, PlayerData::Repairs& repairs) {
    Json record;
    try {
        record = Json::parse(text);
    } catch (const Json::exception& error) {
        return Platform::JsonResult<PlayerData>::Failure(std::string("not valid JSON: ") + error.what());
    }
    // Both repairs run whichever fault the reader named, since the record may hold the other one
    // too. They work on the JSON value because a text or a fraction would not fit the board's int
    // entries.
    EmptyUnreadableTime(record, repairs);
    EmptyUnreadableEntries(record, repairs.EmptiedSlots);
    return Platform::JsonRecord::FromValue<PlayerData>(record);
}

// The finite test is needed for positive infinity, which is above 0; NaN would fail the comparison
// anyway.
bool IsPrice(double price) {
    return std::isfinite(price) && price > 0;
}

// Unlike a price, a total of 0 is valid.
bool IsGoldTotal(double gold) {
    return std::isfinite(gold) && gold >= 0;
}

} // namespace

// Returns one sentence for each amount replaced, worded before the overwrite so that it quotes the
// saved value; an empty list means nothing changed.
std::vector<std::string> PlayerData::ReplaceAmountsThatCheat(const std::vector<double>& defaultPrices) {
    std::vector<std::string> replaced;
    if (!IsGoldTotal(TotalGold)) {
        replaced.push_back("The saved gold total " + Platform::ToText(TotalGold) +
                           " is no amount of 0 or more; it becomes 0");
        TotalGold = 0;
    }
    // Stops at the shorter list, so neither is read past its end: 20 saved prices against 26
    // defaults checks levels 0 to 19.
    const std::size_t checked = std::min(PurchasePrices.size(), defaultPrices.size());
    for (std::size_t level = 0; level < checked; ++level) {
        double& price = PurchasePrices[level];
        if (!IsPrice(price)) {
            replaced.push_back("The saved price of level " + std::to_string(level) + ", " +
                               Platform::ToText(price) + ", is no amount above 0; it becomes the default " +
                               Platform::ToText(defaultPrices[level]));
            price = defaultPrices[level];
        }
    }
    return replaced;
}

std::string PlayerData::ToJson() const {
    // The amounts are made writable in a copy, so the record in memory keeps its own values.
    PlayerData writable = *this;
    writable.TotalGold = Writable(TotalGold);
    std::transform(writable.PurchasePrices.begin(), writable.PurchasePrices.end(),
                   writable.PurchasePrices.begin(), Writable);
    return Platform::JsonRecord::ToJson(writable).Value();
}

Platform::JsonResult<PlayerData> PlayerData::FromJson(std::string_view text) {
    Platform::JsonResult<PlayerData> read = Platform::JsonRecord::FromJson<PlayerData>(text);
    if (!read) {
        return read;
    }
    // Each further check runs only while no problem is known, so the failure names the first one
    // in the order size, levels, time.
    std::string problem = CheckBoardSize(read.Value());
    if (problem.empty()) {
        problem = CheckLevels(read.Value());
    }
    if (problem.empty()) {
        problem = CheckTime(read.Value());
    }
    return FailureOrRecord(std::move(read), problem);
}

Platform::JsonResult<PlayerData> PlayerData::FromJsonRepairing(std::string_view text, Repairs& repairs) {
    Platform::JsonResult<PlayerData> read = Platform::JsonRecord::FromJson<PlayerData>(text);
    // Any other failure, such as text that is not JSON, skips the repair and is returned below as
    // it is.
    if (!read && IsRepairable(read.Error())) {
        read = ReadRepairingValues(text, repairs);
    }
    if (!read) {
        return read;
    }
    // Repairs noted before this point stay in `repairs` even when the size makes the read fail.
    const std::string problem = CheckBoardSize(read.Value());
    if (!problem.empty()) {
        return FailureOrRecord(std::move(read), problem);
    }
    EmptyLevelsOutOfRange(read.Value(), repairs.EmptiedSlots);
    // Skipped when the time was already noted, so that the earlier and more exact note is not
    // overwritten.
    if (!repairs.BadTime && !ParseTicks(read.Value().Time)) {
        repairs.BadTime = "time \"" + Shown(read.Value().Time) + "\" is not a tick count";
    }
    if (repairs.BadTime) {
        read.Value().Time.clear();
    }
    return read;
}

// The upper bound is inclusive: MaxTicks itself is accepted, one more gives nullopt.
std::optional<std::int64_t> PlayerData::ParseTicks(std::string_view text) {
    const std::optional<std::int64_t> ticks = Platform::ParseWhole<std::int64_t>(text);
    if (!ticks || *ticks > MaxTicks) {
        return std::nullopt;
    }
    return ticks;
}

// Clamped so that the text never exceeds what ParseTicks accepts: -5 is written as "0", and
// anything above MaxTicks as MaxTicks.
std::string PlayerData::TicksText(std::int64_t ticks) {
    return std::to_string(std::clamp<std::int64_t>(ticks, 0, MaxTicks));
}
