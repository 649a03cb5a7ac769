#pragma once

#include "Platform/Core/Component.h"
#include "Source/Engine/PlayerData.h"

#include <optional>
#include <string>

// Keeps the player's progress between runs: saves the board, the gold total, the price table and
// the time of saving as one record when the application pauses or quits, loads it on every resume
// (also the one at start-up) and credits the gold the board made meanwhile, at most a week's worth.
// Also counts the starts of the game and keeps the highest tree level reached by merging.
class GameData : public Platform::ComponentOf<GameData> {
public:
    // Where a record that cannot be read is kept, so that the next save does not destroy it.
    static constexpr const char* KeyBadPD = "PlayerData_01.bad";
    // The most that time away can earn: seven days.
    static constexpr double MaxSecondsAway = 604800;

    static GameData& Instance();

    // How often the game was started; 0 when never counted.
    int GetNumTimesPlayed() const;
    // The saved record; nothing when there is none. A record that cannot be read is logged, moved to
    // KeyBadPD and then counts as none.
    std::optional<PlayerData> GetPlayerData();
    // The gold the board makes while away since the saved record; 0 without a record.
    double GetGeneratedGold();
    // The highest tree level reached by merging; 0 when none was recorded.
    int GetLastUnlockedTree() const;
    void SetLastUnlockedTree(int level);

protected:
    void OnStart() override;
    void OnPause() override;
    void OnResume() override;
    void OnQuit() override;

private:
    void CountStart();
    void LoadPlayerData();
    void SavePlayerData();
    void WritePlayerData(const PlayerData& pd);
    void SetAsideBadRecord(const std::string& text, const std::string& reason);
    double GetGeneratedGold(const PlayerData& pd) const;
    static double GetMaxGoldToGain(double goldPerSecs);
};
