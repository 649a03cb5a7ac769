/*
 * Converts between board slots and positions, compares transforms, hands out randomised waits and
 * keeps the rising tree prices. The waits and prices sit in static vectors where empty means not
 * built: the first request fills them, and later requests reuse what is there. The overloads
 * without a generator take the active scene's and then follow the same path.
 */
#include "Source/SC/S.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int NumSide = 5;
constexpr double FirstPurchasePrice = 100;
constexpr double SecondPurchasePrice = 1000;
// Pi and 1.15 as single-precision values, used in double precision.
constexpr double PriceGrowthPerLevel = 3.1415927410125732;
constexpr double PriceGrowthPerPurchase = 1.149999976158142;
constexpr float CloseTolerance = 0.01f;

// A coordinate rounded down and held on the board; NaN counts as the near edge.
int ToSideIndex(float value) {
    // Written as a negation because comparisons with NaN are false: NaN enters this branch instead
    // of reaching the cast, which is undefined for it. The upper bound below likewise keeps huge
    // values from the cast.
    if (!(value >= 1.0f)) {
        return 0;
    }
    if (value >= static_cast<float>(NumSide - 1)) {
        return NumSide - 1;
    }
    return static_cast<int>(value);
}

bool Close(float a, float b) {
    return std::fabs(a - b) <= CloseTolerance;
}

} // namespace

// Slot 7 gives (1, 0, 2), and PositionToIndex turns that back into 1 * 5 + 2 = 7. The index is not
// checked here; the round trip holds for 0..24.
glm::vec3 S::IndexToPosition(int index) {
    return {static_cast<float>(index / NumSide), 0.0f, static_cast<float>(index % NumSide)};
}

int S::PositionToIndex(const glm::vec3& pos) {
    return ToSideIndex(pos.x) * NumSide + ToSideIndex(pos.z);
}

bool S::Approximately(float a, float b) {
    // The tolerance scales with the larger magnitude, about 0.001 around 1000. The tiny second
    // term keeps it above zero, so that 0 equals 0 under the strict comparison below.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

bool S::SamePos(const glm::vec3& a, const glm::vec3& b) {
    return Approximately(a.x, b.x) && Approximately(a.y, b.y) && Approximately(a.z, b.z);
}

bool S::ClosePos(const glm::vec3& a, const glm::vec3& b) {
    return Close(a.x, b.x) && Close(a.y, b.y) && Close(a.z, b.z);
}

// Compares components, not orientations: q and -q turn an object the same way but count as
// different here and in CloseRot.
bool S::SameRot(const glm::quat& a, const glm::quat& b) {
    return Approximately(a.x, b.x) && Approximately(a.y, b.y) && Approximately(a.z, b.z) &&
           Approximately(a.w, b.w);
}

bool S::CloseRot(const glm::quat& a, const glm::quat& b) {
    return Close(a.x, b.x) && Close(a.y, b.y) && Close(a.z, b.z) && Close(a.w, b.w);
}

const Platform::WaitForSeconds& S::DrawFrom(std::vector<Platform::WaitForSeconds>& pool, float min, float max,
                                            Platform::Random& random) {
    // The bounds matter only while the pool is empty. The first call takes 21 draws from the
    // generator, 20 to fill the pool and one to choose; later calls take one. The references
    // handed out stay valid until ResetForTests clears the pool.
    if (pool.empty()) {
        pool.reserve(NumRandVals);
        for (int i = 0; i < NumRandVals; ++i) {
            pool.emplace_back(random.Range(min, max));
        }
    }
    return pool[static_cast<std::size_t>(random.Range(0, NumRandVals))];
}

const Platform::WaitForSeconds& S::GetRandStartValue(Platform::Random& random) {
    return DrawFrom(_randomStartTimes, 0.75f, 1.25f, random);
}

const Platform::WaitForSeconds& S::GetRandRepeatValue(Platform::Random& random) {
    return DrawFrom(_randomRepeatTimes, 2.3f, 2.7f, random);
}

Platform::Random& S::ActiveRandom() {
    Platform::Scene* scene = Platform::Scene::Active();
    if (scene == nullptr) {
        throw Platform::GameError("There is no active scene to draw a random wait");
    }
    return scene->Random();
}

const Platform::WaitForSeconds& S::GetRandStartValue() {
    return GetRandStartValue(ActiveRandom());
}

const Platform::WaitForSeconds& S::GetRandRepeatValue() {
    return GetRandRepeatValue(ActiveRandom());
}

std::vector<double> S::DefaultPurchasePrices() {
    std::vector<double> prices(NumPurchasePrices);
    prices[0] = FirstPurchasePrice;
    prices[1] = SecondPurchasePrice;
    for (std::size_t i = 2; i < prices.size(); ++i) {
        // From level 2 on each price builds on the one before: 100, 1000, about 3141.59, about
        // 9869.6 and so on.
        prices[i] = prices[i - 1] * PriceGrowthPerLevel;
    }
    return prices;
}

std::vector<double>& S::PurchasePrices() {
    if (_purchasePrices.empty()) {
        _purchasePrices = DefaultPurchasePrices();
    }
    return _purchasePrices;
}

void S::SetPurchasePrices(std::vector<double> prices) {
    // With three saved prices, levels 0 to 2 keep them and levels 3 to 49 get their defaults. An
    // empty array yields the whole default table.
    if (prices.size() < static_cast<std::size_t>(NumPurchasePrices)) {
        const std::vector<double> defaults = DefaultPurchasePrices();
        prices.insert(prices.end(), defaults.begin() + static_cast<std::ptrdiff_t>(prices.size()),
                      defaults.end());
    }
    prices.resize(NumPurchasePrices);
    _purchasePrices = std::move(prices);
}

// Only the table changes here; taking the gold is left to the caller. Level 0 first returns 100
// and leaves about 115 for the next purchase. A bad level throws before any price is touched.
double S::PurchaseTree(int level) {
    std::vector<double>& prices = PurchasePrices();
    if (level < 0 || level >= static_cast<int>(prices.size())) {
        throw Platform::GameError("No purchase price for level: " + Platform::ToText(level));
    }
    double& price = prices[static_cast<std::size_t>(level)];
    const double oldPrice = price;
    Platform::Log::Warning("price: " + Platform::ToText(oldPrice));
    const double newPrice = oldPrice * PriceGrowthPerPurchase;
    Platform::Log::Warning("new price: " + Platform::ToText(newPrice));
    price = newPrice;
    Platform::Log::Warning(Platform::ToText(price));
    return oldPrice;
}

void S::ResetForTests() {
    _randomRepeatTimes.clear();
    _randomStartTimes.clear();
    _purchasePrices.clear();
}
