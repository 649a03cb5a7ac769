#include "Source/Action/GameData.h"

#include "Platform/Core/Clock.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Core/Text.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Action/Game.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"
#include "Source/Single/InfoMessages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <variant>

using Platform::Log;
using Platform::ToText;

namespace {

// The value under `key` with its kind; nothing when the key is absent.
std::optional<Platform::PreferenceValue> StoredValue(const Platform::PreferenceStore& store,
                                                     std::string_view key) {
    for (Platform::PreferenceEntry& entry : store.Entries()) {
        if (entry.Key == key) {
            return std::move(entry.Value);
        }
    }
    return std::nullopt;
}

} // namespace

GameData& GameData::Instance() {
    return Platform::Singleton<GameData>::Instance();
}

void GameData::OnStart() {
    CountStart();
    _nextAutosaveTime = Scene().Time().GameTime() + AutosaveSeconds;
}

void GameData::OnUpdate() {
    // Game time, which stands still while paused: only play counts towards the next save.
    if (Scene().Time().GameTime() < _nextAutosaveTime) {
        return;
    }
    if (SavePlayerData()) {
        NoteSaved();
    } else {
        NoteSaveFailed();
    }
}

void GameData::OnPause() {
    // A failure is for the host to try again at once; the resume says how that went.
    if (SavePlayerData()) {
        NoteSaved();
    }
}

void GameData::OnResume() {
    Log::Warning("Data load");
    LoadPlayerData();
    // The save at pause failed even when the host tried again: the progress is in memory only.
    if (Scene().Preferences().FlushFailure()) {
        NoteSaveFailed();
    } else {
        NoteSaved();
    }
}

void GameData::OnQuit() {
    // A failure is for the host to try again and to tell the console: no toast would be seen.
    if (SavePlayerData()) {
        NoteSaved();
    }
}

void GameData::NoteSaved() {
    _toldSaveFailed = false;
    _nextAutosaveTime = Scene().Time().GameTime() + AutosaveSeconds;
}

void GameData::NoteSaveFailed() {
    _nextAutosaveTime = Scene().Time().GameTime() + SaveRetrySeconds;
    if (_toldSaveFailed) {
        return;
    }
    _toldSaveFailed = true;
    InfoMessages::ShowTranslated(SaveFailedKey);
}

// A missing, zero or negative count becomes 1.
void GameData::CountStart() {
    auto& store = Scene().Preferences();
    const int played = store.Has(C::KeyNumTimesPlayed) ? store.GetInt(C::KeyNumTimesPlayed) : 0;
    // The count stops at the largest int rather than overflow.
    const int counted = played < 1 ? 1 : played == std::numeric_limits<int>::max() ? played : played + 1;
    store.SetInt(C::KeyNumTimesPlayed, counted);
}

int GameData::GetNumTimesPlayed() const {
    auto& store = Scene().Preferences();
    return store.Has(C::KeyNumTimesPlayed) ? store.GetInt(C::KeyNumTimesPlayed) : 0;
}

int GameData::GetLastUnlockedTree() const {
    auto& store = Scene().Preferences();
    return store.Has(C::KeyLastUnlockedTree) ? store.GetInt(C::KeyLastUnlockedTree) : 0;
}

void GameData::SetLastUnlockedTree(int level) {
    Scene().Preferences().SetInt(C::KeyLastUnlockedTree, level);
}

std::string GameData::BadRecordKey(int number) {
    return number <= 1 ? std::string(KeyBadPD) : std::string(KeyBadPD) + "." + std::to_string(number);
}

// Reading can change the store: an unreadable record is moved away and a repaired one is written
// back under the same key.
std::optional<PlayerData> GameData::GetPlayerData() {
    const std::optional<Platform::PreferenceValue> stored = StoredValue(Scene().Preferences(), C::KeyPD);
    if (!stored) {
        return std::nullopt;
    }
    // The stored kind is checked first because the record must be a text; std::get for a string
    // would throw on an integer.
    if (const int* number = std::get_if<int>(&*stored)) {
        SetAsideBadRecord(*stored, "an integer (" + std::to_string(*number) + "), not a text");
        return std::nullopt;
    }
    return ReadRecordText(std::get<std::string>(*stored));
}

std::optional<PlayerData> GameData::ReadRecordText(const std::string& text) {
    PlayerData::Repairs repaired;
    Platform::JsonResult<PlayerData> read = PlayerData::FromJsonRepairing(text, repaired);
    if (!read) {
        SetAsideBadRecord(text, read.Error());
        return std::nullopt;
    }
    std::vector<std::string> repairs;
    for (const std::string& slot : repaired.EmptiedSlots) {
        repairs.push_back("The saved board's " + slot + "; the slot is emptied");
    }
    if (repaired.BadTime) {
        // Dated now, a record of unknown age pays no time away and offers none.
        read.Value().Time = PlayerData::TicksText(Scene().Clock().NowTicks());
        repairs.push_back("The saved " + *repaired.BadTime +
                          "; the record is dated now, so no time away is paid or offered");
    }
    for (std::string& amount : read.Value().ReplaceAmountsThatCheat(S::DefaultPurchasePrices())) {
        repairs.push_back(std::move(amount));
    }
    if (!repairs.empty()) {
        KeepRepairedRecord(text, read.Value(), repairs);
    }
    return std::move(read).Value();
}

void GameData::SetAsideBadRecord(const Platform::PreferenceValue& stored, const std::string& reason) {
    // Kept apart rather than overwritten by the next save, so that the player's progress can still
    // be recovered by hand; the game goes on as if there were no record.
    const std::string key = KeepBadRecord(stored);
    Log::Error("The saved player data cannot be read (" + reason + "); it is kept under " + key +
               " and the game starts without it");
    // Deleted only once the copy exists. With the key gone, the next read finds no record instead
    // of making another copy of the same bad one.
    Scene().Preferences().Delete(C::KeyPD);
}

void GameData::KeepRepairedRecord(const std::string& originalText, const PlayerData& repaired,
                                  const std::vector<std::string>& repairs) {
    for (const std::string& repair : repairs) {
        Log::Warning(repair);
    }
    const std::string key = KeepBadRecord(originalText);
    Log::Warning("The saved player data is kept as it was under " + key +
                 "; the game goes on with the rest of the board, the gold and the prices");
    // The record from now on, so that the next load (a resume, the welcome-back offer) reads it as is.
    Scene().Preferences().SetString(C::KeyPD, repaired.ToJson());
}

// Takes the first free number from 1 upwards: with the plain key and ".2" taken, the copy goes
// under ".3".
std::string GameData::KeepBadRecord(const Platform::PreferenceValue& stored) {
    auto& store = Scene().Preferences();
    int number = 1;
    while (store.Has(BadRecordKey(number))) {
        ++number;
    }
    const std::string key = BadRecordKey(number);
    // Writes the value back in its own kind, so an integer stays an integer. The branch is chosen
    // at compile time because each setter fits only one of the two types.
    std::visit(
        [&](const auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int>) {
                store.SetInt(key, value);
            } else {
                store.SetString(key, value);
            }
        },
        stored);
    return key;
}

double GameData::GetGeneratedGold() {
    const std::optional<PlayerData> pd = GetPlayerData();
    return pd ? GetGeneratedGold(*pd) : 0.0;
}

std::int64_t GameData::SavedTicks(const PlayerData& pd) const {
    return PlayerData::ParseTicks(pd.Time).value_or(Scene().Clock().NowTicks());
}

float GameData::SecondsAway(const PlayerData& pd) const {
    const std::int64_t elapsedTicks = Scene().Clock().NowTicks() - SavedTicks(pd);
    // A clock put back, or a record dated ahead, has been away for no time: its size would pay
    // whatever the clock was moved by.
    return std::max(0.0f,
                    static_cast<float>(static_cast<double>(elapsedTicks) / Platform::Clock::TicksPerSecond));
}

void GameData::WarnIfTheClockWasPutBack(const PlayerData& pd) const {
    const std::int64_t saved = SavedTicks(pd);
    const std::int64_t now = Scene().Clock().NowTicks();
    if (now >= saved) {
        return;
    }
    Log::Warning("The clock is behind the time the game was saved (saved " +
                 Platform::Clock::LocalDateTimeText(saved) + ", now " +
                 Platform::Clock::LocalDateTimeText(now) + "), so no time away is paid");
}

double GameData::GetGeneratedGold(const PlayerData& pd) const {
    const float away = SecondsAway(pd);
    Log::Error("Away for: " + ToText(away));
    const double rate = Gold::GetAllGoldProdPerSec();
    return std::min(static_cast<double>(away) * rate, GetMaxGoldToGain(rate));
}

double GameData::GetMaxGoldToGain(double goldPerSecs) {
    return goldPerSecs * MaxSecondsAway;
}

void GameData::LoadPlayerData() {
    const std::optional<PlayerData> pd = GetPlayerData();
    Log::Warning("Load: " + (pd ? pd->ToJson() : std::string()));
    if (!pd) {
        return;
    }
    Game::Instance().SetTreeData(pd->TreeData);
    Log::Error("old gold: " + ToText(pd->TotalGold));
    WarnIfTheClockWasPutBack(*pd);
    const double generated = GetGeneratedGold(*pd);
    Log::Error("generated gold: " + ToText(generated));
    Gold::Instance().SetGold(pd->TotalGold + generated);
    S::SetPurchasePrices(pd->PurchasePrices);
}

bool GameData::SavePlayerData() {
    PlayerData pd;
    pd.TotalGold = Gold::TotalGold();
    const auto& treeData = Game::Instance().GetTreeData();
    pd.TreeData.assign(treeData.begin(), treeData.end());
    pd.Time = PlayerData::TicksText(Scene().Clock().NowTicks());
    pd.PurchasePrices = S::PurchasePrices();
    return WritePlayerData(pd);
}

bool GameData::WritePlayerData(const PlayerData& pd) {
    const std::string text = pd.ToJson();
    Log::Warning(text);
    auto& store = Scene().Preferences();
    store.SetString(C::KeyPD, text);
    return store.Flush();
}
