#pragma once

#include "Platform/Core/LogCapture.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Engine/PlayerData.h"
#include "Tests/Scenes/GameScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// Scene tests of the board and the save data: an empty in-memory store, a log capture, and the
// process-wide gold total and price table back at their start before and after each test.
class GameSceneTest : public ::testing::Test {
public:
    // 25 levels, -1 everywhere but the given (slot, level) pairs.
    static std::vector<int> Board(std::initializer_list<std::pair<int, int>> slotLevels);
    // A record saved `secondsBeforeStart` seconds before the scene's local start time (negative:
    // after it, as when the device clock was put back).
    static PlayerData Record(std::vector<int> board, double totalGold, double secondsBeforeStart,
                             std::vector<double> prices = DefaultPrices());
    static std::vector<double> DefaultPrices();

protected:
    GameSceneTest();
    ~GameSceneTest() override;

    // The store as an earlier run left it: a record and the lesson already shown.
    void SetEarlierRun(const std::string& recordText);
    void SetEarlierRun(const PlayerData& pd) { SetEarlierRun(pd.ToJson()); }

    std::unique_ptr<Platform::PreferenceStore> _store = Platform::PreferenceStore::OpenInMemory();
    Platform::LogCapture _log;
};
