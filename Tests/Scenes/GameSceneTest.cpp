/*
 * Resets the process-wide state around each test and builds saved records, from Board and
 * DefaultPrices through Record to SetEarlierRun, for a scene to find when it starts.
 */
#include "Tests/Scenes/GameSceneTest.h"

#include "Platform/Core/Clock.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"

#include <cmath>
#include <string>

GameSceneTest::GameSceneTest() {
    Gold::ResetForTests();
    S::ResetForTests();
}

GameSceneTest::~GameSceneTest() {
    Gold::ResetForTests();
    S::ResetForTests();
}

std::vector<int> GameSceneTest::Board(std::initializer_list<std::pair<int, int>> slotLevels) {
    std::vector<int> board(25, -1);
    for (const auto& [slot, level] : slotLevels) {
        // A slot outside 0 to 24 throws here, and a slot given twice keeps its last level.
        board.at(static_cast<std::size_t>(slot)) = level;
    }
    return board;
}

PlayerData GameSceneTest::Record(std::vector<int> board, double totalGold, double secondsBeforeStart,
                                 std::vector<double> prices) {
    PlayerData pd;
    pd.TreeData = std::move(board);
    pd.TotalGold = totalGold;
    // Rounded to whole ticks, so the text in Time is an integer even for a fraction of a second.
    const auto ticksBefore =
        static_cast<std::int64_t>(std::llround(secondsBeforeStart * Platform::Clock::TicksPerSecond));
    pd.Time = std::to_string(GameScene::StartTicks() - ticksBefore);
    pd.PurchasePrices = std::move(prices);
    return pd;
}

std::vector<double> GameSceneTest::DefaultPrices() {
    // The table as a fresh process builds it, without touching the one in use.
    std::vector<double> prices{100, 1000};
    // Each further price is the last one times the factor: 1000 gives about 3141.59, then about
    // 9869.6, up to 50 entries.
    while (prices.size() < 50) {
        prices.push_back(prices.back() * 3.1415927410125732);
    }
    return prices;
}

void GameSceneTest::SetEarlierRun(const std::string& recordText) {
    _store->SetString(C::KeyPD, recordText);
    _store->SetString(C::TutorialShown, "true");
}
