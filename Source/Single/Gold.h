#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Routine.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

// The player's gold: the total, the production of each tree level, the once-a-second crediting of
// the board's production and the text form of every amount shown.
//
// The total and the production table are class-level state that lives for the process, apart from
// any scene object; ResetForTests puts both back to their start.
class Gold : public Platform::ComponentOf<Gold> {
public:
    // Magnitude characters: character k stands for 10^(3(k-1)), k = 2..21; 0 and 1 are never shown.
    static constexpr std::string_view SuffixStr = "..KMBTqQsSONdUD!@#$%^&";

    static Gold& Instance();

    static double TotalGold() { return _totalGold; }

    void SetGold(double gold);
    void AddGold(double gold);
    // Logs the amount at error level; the total may go below zero (callers check first).
    void RemoveGold(double gold);

    static int GoldMultiplier() { return _goldMultiplier; }

    // Coins per 2.5 s of one tree of each level, before the multiplier. Levels above the highest
    // entry are added on demand.
    static const std::map<int, double>& LevelToGoldProduction() { return _levelToGoldProduction; }

    // One tree of `level` per 2.5 s, multiplier applied; 0 for a negative level (an empty slot).
    static double GetGoldProdPer2500Milisec(int level);
    static double GetGoldProdPerSec(int level);
    // The whole board of the scene's Game per second; 0 when the scene has no Game.
    static double GetAllGoldProdPerSec();
    // A level array (-1 for an empty slot) per second.
    static double GetAllGoldProdPerSec(std::span<const int> levels);

    // An amount as the player sees it: "0" for nothing or less, "#.##" below 1000, then digits
    // over 1000 with a magnitude character ("1.23K", "1000K", "1.5M"), "!!!" from 10^63. The
    // fraction follows the decimal separator of the active scene's device ("." without one).
    static std::string GoldToStr(double num);
    static std::string GoldToStr(double num, std::string_view separator);

    static void ResetForTests();

protected:
    void OnStart() override;

private:
    static std::map<int, double> StartingProduction();
    static std::string_view ActiveDecimalSeparator();
    Platform::Routine AddInGameGold();

    static inline double _totalGold = 0;
    static inline std::map<int, double> _levelToGoldProduction = StartingProduction();
    static constexpr int _goldMultiplier = 2;
};
