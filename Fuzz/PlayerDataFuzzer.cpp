// The saved record (PlayerData_01) as the game reads it at a start or a resume: read, repaired where
// a slot or the time is bad, amounts that would make buying add gold put back, and saved again.
#include "Fuzz/Support/FuzzCheck.h"
#include "Fuzz/Support/QuietLog.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/S.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// 2026-12-24T10:00:00, the date the game's pictures are made at.
constexpr std::int64_t Now = 639'337'032'000'000'000;

bool BoardOfLevels(const PlayerData& record) {
    return record.TreeData.size() == 25 && std::all_of(record.TreeData.begin(), record.TreeData.end(),
                                                       [](int level) { return level >= -1 && level <= 25; });
}

bool PricesThatCost() {
    const std::vector<double>& prices = S::PurchasePrices();
    return std::all_of(prices.begin(), prices.end(),
                       [](double price) { return std::isfinite(price) && price > 0; });
}

// What GameData does with a record it could read.
PlayerData AsTheGameKeepsIt(PlayerData record, const PlayerData::Repairs& repairs) {
    if (repairs.BadTime) {
        record.Time = PlayerData::TicksText(Now);
    }
    record.ReplaceAmountsThatCheat(S::DefaultPurchasePrices());
    return record;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlayerData::Repairs repairs;
    Platform::JsonResult<PlayerData> read = PlayerData::FromJsonRepairing(text, repairs);
    const Platform::JsonResult<PlayerData> strict = PlayerData::FromJson(text);
    if (!read) {
        Fuzz::Check(!strict, "a record read as it is but refused with repairs");
        Fuzz::Check(!read.Error().empty(), "a record refused without a reason");
        return 0;
    }
    Fuzz::Check(!strict || (repairs.EmptiedSlots.empty() && !repairs.BadTime),
                "a record read as it is that the repairs changed");
    const PlayerData record = AsTheGameKeepsIt(std::move(read).Value(), repairs);
    Fuzz::Check(BoardOfLevels(record), "a board that is not 25 levels of -1..25");
    Fuzz::Check(PlayerData::ParseTicks(record.Time).has_value(), "a time that is not a tick count");
    Fuzz::Check(std::isfinite(record.TotalGold) && record.TotalGold >= 0, "gold that is not an amount");
    S::SetPurchasePrices(record.PurchasePrices);
    Fuzz::Check(PricesThatCost(), "a price that would make buying add gold");
    // The next save writes the record; the next start must read it back unrepaired and unchanged.
    const std::string saved = record.ToJson();
    const Platform::JsonResult<PlayerData> again = PlayerData::FromJson(saved);
    Fuzz::Check(again.Ok(), "a saved record that the next start cannot read");
    Fuzz::Check(again.Value().ToJson() == saved, "a record that changes between a save and a load");
    return 0;
}
