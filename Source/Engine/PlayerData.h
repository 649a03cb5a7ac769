#pragma once

#include <string>
#include <vector>

// The saved state of one player: the board, the gold total, the local date-time of saving and the
// store's price table. Stored as one JSON object with these four members in this order.
class PlayerData {
public:
    // The board's level array: 25 levels in slot order, -1 for an empty slot.
    std::vector<int> TreeData;
    double TotalGold = 0;
    // Ticks (100 ns since 0001-01-01) of the local date-time of saving, as a decimal integer.
    std::string Time;
    // The price of each tree level.
    std::vector<double> PurchasePrices;
};
