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

#include <algorithm>
#include <cmath>

using Platform::Log;
using Platform::ToText;

GameData& GameData::Instance() {
    return Platform::Singleton<GameData>::Instance();
}

void GameData::OnStart() {
    CountStart();
}

void GameData::OnPause() {
    SavePlayerData();
}

void GameData::OnResume() {
    Log::Warning("Data load");
    LoadPlayerData();
}

void GameData::OnQuit() {
    SavePlayerData();
}

void GameData::CountStart() {
    auto& store = Scene().Preferences();
    const int played = store.Has(C::KeyNumTimesPlayed) ? store.GetInt(C::KeyNumTimesPlayed) : 0;
    store.SetInt(C::KeyNumTimesPlayed, played < 1 ? 1 : played + 1);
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

std::optional<PlayerData> GameData::GetPlayerData() {
    auto& store = Scene().Preferences();
    if (!store.Has(C::KeyPD)) {
        return std::nullopt;
    }
    const std::string text = store.GetString(C::KeyPD);
    Platform::JsonResult<PlayerData> read = PlayerData::FromJson(text);
    if (!read) {
        SetAsideBadRecord(text, read.Error());
        return std::nullopt;
    }
    return std::move(read).Value();
}

void GameData::SetAsideBadRecord(const std::string& text, const std::string& reason) {
    // Kept apart rather than overwritten by the next save, so that the player's progress can still
    // be recovered by hand; the game goes on as if there were no record.
    Log::Error("The saved player data cannot be read (" + reason + "); it is kept under " +
               std::string(KeyBadPD) + " and the game starts without it");
    auto& store = Scene().Preferences();
    store.SetString(KeyBadPD, text);
    store.Delete(C::KeyPD);
}

double GameData::GetGeneratedGold() {
    const std::optional<PlayerData> pd = GetPlayerData();
    return pd ? GetGeneratedGold(*pd) : 0.0;
}

double GameData::GetGeneratedGold(const PlayerData& pd) const {
    const std::int64_t savedTicks = PlayerData::ParseTicks(pd.Time).value_or(Scene().Clock().NowTicks());
    const std::int64_t elapsedTicks = Scene().Clock().NowTicks() - savedTicks;
    // Single precision first, then the absolute value: a clock put back counts as time away.
    const float away =
        std::fabs(static_cast<float>(static_cast<double>(elapsedTicks) / Platform::Clock::TicksPerSecond));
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
    const double generated = GetGeneratedGold(*pd);
    Log::Error("generated gold: " + ToText(generated));
    Gold::Instance().SetGold(pd->TotalGold + generated);
    S::SetPurchasePrices(pd->PurchasePrices);
}

void GameData::SavePlayerData() {
    PlayerData pd;
    pd.TotalGold = Gold::TotalGold();
    const auto& treeData = Game::Instance().GetTreeData();
    pd.TreeData.assign(treeData.begin(), treeData.end());
    pd.Time = std::to_string(Scene().Clock().NowTicks());
    pd.PurchasePrices = S::PurchasePrices();
    WritePlayerData(pd);
}

void GameData::WritePlayerData(const PlayerData& pd) {
    const std::string text = pd.ToJson();
    Log::Warning(text);
    auto& store = Scene().Preferences();
    store.SetString(C::KeyPD, text);
    store.Flush();
}
