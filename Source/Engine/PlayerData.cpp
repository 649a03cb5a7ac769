#include "Source/Engine/PlayerData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

bool IsLevel(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(PlayerData::MaxLevel);
    }
    return value.is_number_integer() && value.get<std::int64_t>() >= PlayerData::MinLevel &&
           value.get<std::int64_t>() <= PlayerData::MaxLevel;
}

// Why a member is not what the record needs; empty when it is.
std::string CheckTreeData(const Json& value) {
    if (!value.is_array()) {
        return "TreeData is not an array";
    }
    if (value.size() != PlayerData::NumSlots) {
        return "TreeData has " + std::to_string(value.size()) + " entries instead of 25";
    }
    for (const Json& level : value) {
        if (!IsLevel(level)) {
            return "TreeData holds " + level.dump() + ", which is not a level of -1..25";
        }
    }
    return {};
}

std::string CheckPurchasePrices(const Json& value) {
    if (!value.is_array()) {
        return "PurchasePrices is not an array";
    }
    for (const Json& price : value) {
        if (!price.is_number()) {
            return "PurchasePrices holds " + price.dump() + ", which is not a number";
        }
    }
    return {};
}

std::string CheckRecord(const Json& json) {
    if (!json.is_object()) {
        return "the record is not a JSON object";
    }
    for (const char* member : {"TreeData", "TotalGold", "Time", "PurchasePrices"}) {
        if (!json.contains(member)) {
            return std::string("the member ") + member + " is missing";
        }
    }
    if (std::string problem = CheckTreeData(json.at("TreeData")); !problem.empty()) {
        return problem;
    }
    if (!json.at("TotalGold").is_number()) {
        return "TotalGold is not a number";
    }
    if (!json.at("Time").is_string() ||
        !PlayerData::ParseTicks(json.at("Time").get_ref<const std::string&>())) {
        return "Time is not a tick count: " + json.at("Time").dump();
    }
    return CheckPurchasePrices(json.at("PurchasePrices"));
}

// JSON has no infinity or NaN (the serializer would write null and the record could never be read
// again): an amount beyond the largest double is kept as the largest, a NaN as nothing.
double Writable(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

} // namespace

std::string PlayerData::ToJson() const {
    Json prices = Json::array();
    for (const double price : PurchasePrices) {
        prices.push_back(Writable(price));
    }
    Json json = Json::object();
    json["TreeData"] = TreeData;
    json["TotalGold"] = Writable(TotalGold);
    json["Time"] = Time;
    json["PurchasePrices"] = std::move(prices);
    return json.dump();
}

std::optional<PlayerData> PlayerData::FromJson(std::string_view text, std::string* error) {
    const Json json = Json::parse(text, nullptr, false);
    std::string problem = json.is_discarded() ? "the text is not JSON" : CheckRecord(json);
    if (!problem.empty()) {
        if (error != nullptr) {
            *error = std::move(problem);
        }
        return std::nullopt;
    }
    PlayerData pd;
    pd.TreeData = json.at("TreeData").get<std::vector<int>>();
    pd.TotalGold = json.at("TotalGold").get<double>();
    pd.Time = json.at("Time").get<std::string>();
    pd.PurchasePrices = json.at("PurchasePrices").get<std::vector<double>>();
    return pd;
}

std::optional<std::int64_t> PlayerData::ParseTicks(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    std::int64_t ticks = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (failure != std::errc() || end != text.data() + text.size() || ticks > MaxTicks) {
        return std::nullopt;
    }
    return ticks;
}
