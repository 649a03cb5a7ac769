#pragma once

#include "Platform/Core/Random.h"
#include "Platform/Core/Waits.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

// Board geometry, transform comparisons, the pools of randomised waits and the store's price
// table. Slot i stands at (i / 5, 0, i % 5), one world unit per slot.
//
// The pools and the price table are class-level state that lives for the process; ResetForTests
// puts them back to "not built yet" so that tests stay independent.
class S {
public:
    S() = delete;

    static constexpr int NumRandVals = 20;
    static constexpr int NumPurchasePrices = 50;

    static glm::vec3 IndexToPosition(int index);
    // Always a slot 0..24: x and z are rounded down and held on the board, y is ignored.
    static int PositionToIndex(const glm::vec3& pos);

    // Each component equal within a millionth of the larger magnitude.
    static bool SamePos(const glm::vec3& a, const glm::vec3& b);
    // Each component within 0.01.
    static bool ClosePos(const glm::vec3& a, const glm::vec3& b);
    static bool SameRot(const glm::quat& a, const glm::quat& b);
    static bool CloseRot(const glm::quat& a, const glm::quat& b);

    // One of 20 waits of 0.75 to 1.25 s, drawn with `random` (the scene's engine generator; the
    // pool itself is drawn with it too, the first time). The same objects are handed out for the
    // rest of the process.
    static const Platform::WaitForSeconds& GetRandStartValue(Platform::Random& random);
    // One of 20 waits of 2.3 to 2.7 s; as above.
    static const Platform::WaitForSeconds& GetRandRepeatValue(Platform::Random& random);
    // The same, with the generator of the active scene; GameError when there is none.
    static const Platform::WaitForSeconds& GetRandStartValue();
    static const Platform::WaitForSeconds& GetRandRepeatValue();

    // The price of each tree level, 50 entries; built with the default prices on first use. The
    // table itself: a caller that changes an entry changes the prices.
    static std::vector<double>& PurchasePrices();
    // Replaces the table (a restored save). A shorter array is completed from the default prices
    // so that every level keeps a price; entries past 50 are dropped.
    static void SetPurchasePrices(std::vector<double> prices);
    // Returns the current price of `level` and raises it for the next purchase. GameError for a
    // level outside the table.
    static double PurchaseTree(int level);
    // The 50 prices before any purchase, as the table is first built.
    static std::vector<double> DefaultPurchasePrices();

    static void ResetForTests();

private:
    static bool Approximately(float a, float b);
    static const Platform::WaitForSeconds& DrawFrom(std::vector<Platform::WaitForSeconds>& pool, float min,
                                                    float max, Platform::Random& random);
    static Platform::Random& ActiveRandom();

    static inline std::vector<Platform::WaitForSeconds> _randomRepeatTimes;
    static inline std::vector<Platform::WaitForSeconds> _randomStartTimes;
    static inline std::vector<double> _purchasePrices;
};
