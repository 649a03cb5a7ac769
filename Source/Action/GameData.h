#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Storage/PreferenceEntry.h"
#include "Source/Engine/PlayerData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Keeps the player's progress between runs: saves the board, the gold total, the price table and
// the time of saving as one record when the application pauses or quits and after every minute of
// play without either (a crash or a power cut then loses at most that minute), loads it on every resume
// (also the one at start-up) and credits the gold the board made meanwhile, at most a week's worth.
// Also counts the starts of the game and keeps the highest tree level reached by merging.
//
// A save that cannot be written (a full disk, a folder gone) leaves every change pending in the
// store and is tried again after a few seconds of play; the player is told once, with a toast, until
// a save succeeds again. A failed save at pause is first tried again by the host; if that fails too,
// the resume tells the player. After a failed quit the host tells the console.
class GameData : public Platform::ComponentOf<GameData> {
public:
    // Where a record that cannot be read is kept, so that the next save does not destroy it; later
    // ones go under KeyBadPD + ".2", ".3", ... and none is ever overwritten.
    static constexpr const char* KeyBadPD = "PlayerData_01.bad";
    // The most that time away can earn: seven days.
    static constexpr double MaxSecondsAway = 604800;
    // Seconds of play between two saves of the record besides those at pause and quit, so that a
    // crash or a power cut loses at most this much.
    static constexpr double AutosaveSeconds = 60;
    // Seconds of play before a save that failed is tried again: the progress is held in memory only
    // until then, but a full disk is not worth a try every frame.
    static constexpr double SaveRetrySeconds = 5;
    // The toast that tells the player that their progress could not be saved.
    static constexpr const char* SaveFailedKey = "save_failed";

    // KeyBadPD for the first kept record (number 1), KeyBadPD + "." + number for the later ones.
    static std::string BadRecordKey(int number);

    static GameData& Instance();

    // How often the game was started; 0 when never counted.
    int GetNumTimesPlayed() const;
    // The saved record; nothing when there is none. A record that cannot be read is logged, moved
    // as it was stored to the first free BadRecordKey and then counts as none. A record whose only
    // faults are board slots that hold no level, or amounts that would make buying add gold (a
    // price of 0, below 0 or not finite; a gold total below 0 or not finite), is kept with those
    // slots emptied, those prices back at their defaults and such a total made 0 (a warning for
    // each), and its original text is kept under the first free BadRecordKey as well.
    std::optional<PlayerData> GetPlayerData();
    // The gold the board makes while away since the saved record; 0 without a record, and 0 when
    // the clock is behind the record's time.
    double GetGeneratedGold();
    // The highest tree level reached by merging; 0 when none was recorded.
    int GetLastUnlockedTree() const;
    void SetLastUnlockedTree(int level);

protected:
    void OnStart() override;
    void OnPause() override;
    void OnResume() override;
    void OnQuit() override;
    void OnUpdate() override;

private:
    void CountStart();
    void LoadPlayerData();
    [[nodiscard]] bool SavePlayerData();
    [[nodiscard]] bool WritePlayerData(const PlayerData& pd);
    // The next save a minute of play later, and the next failure told again.
    void NoteSaved();
    // The next try a few seconds of play later; the player told unless already told.
    void NoteSaveFailed();
    std::optional<PlayerData> ReadRecordText(const std::string& text);
    void SetAsideBadRecord(const Platform::PreferenceValue& stored, const std::string& reason);
    std::string KeepBadRecord(const Platform::PreferenceValue& stored);
    void KeepRepairedRecord(const std::string& originalText, const PlayerData& repaired,
                            const std::vector<std::string>& repairs);
    double GetGeneratedGold(const PlayerData& pd) const;
    std::int64_t SavedTicks(const PlayerData& pd) const;
    float SecondsAway(const PlayerData& pd) const;
    // Once a load: the welcome-back offer asks for the gold again.
    void WarnIfTheClockWasPutBack(const PlayerData& pd) const;
    static double GetMaxGoldToGain(double goldPerSecs);

    // Game time at which the record is saved next unless a pause or a quit saves it first.
    double _nextAutosaveTime = AutosaveSeconds;
    // The player was told of a failed save that no save has made good yet.
    bool _toldSaveFailed = false;
};
