/*
 * Keeps the preferences as one JSON text under one key, with _saved as the copy in memory of what
 * the storage holds. Load fetches the text, and Decode either rebuilds the set from it, value by
 * value through ValueFrom, or gives a reason with which MoveAside clears the key. Write lays a
 * batch of changes over _saved, encodes the result and stores it. It never reads the storage back,
 * so Load has to come first: a Write before it would replace the stored set with the batch alone.
 */
#include "Platform/Storage/BrowserStoragePersistence.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace Platform {

namespace {

using Json = nlohmann::json;

// Gives nothing for a kind or size that a preference cannot hold: 2147483647 is kept, while
// 2147483648, 1.0, true and null are not.
std::optional<PreferenceValue> ValueFrom(const Json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // Read by its own kind first: a large unsigned number read as signed would wrap.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(number);
        }
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            return static_cast<int>(number);
        }
    }
    return std::nullopt;
}

// Changes apply in order, so the last one for a key wins. A null Value removes the key, and
// removing an absent key does nothing.
void Apply(std::span<const PreferenceChange> changes, PreferenceMap& values) {
    for (const PreferenceChange& change : changes) {
        const auto found = values.find(change.Key);
        if (change.Value == nullptr) {
            if (found != values.end()) {
                values.erase(found);
            }
        } else if (found != values.end()) {
            found->second = *change.Value;
        } else {
            values.emplace(std::string(change.Key), *change.Value);
        }
    }
}

} // namespace

BrowserStoragePersistence::BrowserStoragePersistence(BrowserStorage& storage, std::string key,
                                                     std::string damageStamp)
    : _storage(storage), _key(std::move(key)), _damageStamp(std::move(damageStamp)) {}

std::string BrowserStoragePersistence::Encode(const PreferenceMap& values) {
    // Starts as an object so that an empty set is stored as {}; a default value would be null,
    // which Decode refuses.
    Json set = Json::object();
    for (const auto& entry : values) {
        // Each alternative keeps its own JSON kind, so the number 3 and the text "3" come back as
        // different values.
        std::visit([&set, &entry](const auto& held) { set[entry.first] = held; }, entry.second);
    }
    return Json{{"Format", Format}, {"Values", std::move(set)}}.dump();
}

BrowserStoragePersistence::Decoded BrowserStoragePersistence::Decode(std::string_view text) {
    // With false as the last argument a parse error comes back as a discarded value instead of an
    // exception.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return {std::nullopt, "not JSON"};
    }
    if (!root.is_object()) {
        return {std::nullopt, "not a JSON object"};
    }
    const auto format = root.find("Format");
    // The kind is tested before get, which would raise on text.
    if (format == root.end() || !format->is_number_integer() || format->get<std::int64_t>() != Format) {
        return {std::nullopt, "not a set of format " + std::to_string(Format)};
    }
    const auto values = root.find("Values");
    if (values == root.end() || !values->is_object()) {
        return {std::nullopt, "no object of values"};
    }
    PreferenceMap decoded;
    for (const auto& [key, value] : values->items()) {
        std::optional<PreferenceValue> kept = ValueFrom(value);
        // One bad value refuses the whole set. Skipping it would lose it for good at the next
        // Write.
        if (!kept) {
            return {std::nullopt, "the value of " + key + " is neither text nor a 32-bit integer"};
        }
        decoded.emplace(key, std::move(*kept));
    }
    return {std::move(decoded), {}};
}

PreferenceMap BrowserStoragePersistence::Load() {
    const std::optional<std::string> text = _storage.GetItem(_key);
    if (!text) {
        _saved.clear();
        return _saved;
    }
    Decoded decoded = Decode(*text);
    if (!decoded.Values) {
        // May raise, and then _saved and the stored text both stay as they were.
        MoveAside(*text, decoded.Damage);
        _saved.clear();
        return _saved;
    }
    _saved = std::move(*decoded.Values);
    return _saved;
}

void BrowserStoragePersistence::MoveAside(const std::string& text, const std::string& damage) {
    const std::string base = _key + ".damaged-" + _damageStamp;
    std::string aside = base;
    for (int n = 2; _storage.GetItem(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // The copy is stored before the original is removed, so a failure here leaves the damaged text
    // under its own key.
    if (const std::optional<std::string> failure = _storage.SetItem(aside, text)) {
        throw GameError("The preferences in " + Where() + " are damaged (" + damage +
                        ") and cannot be put aside under " + aside + ": " + *failure);
    }
    _storage.RemoveItem(_key);
    Log::Error("The preferences in " + Where() + " are damaged (" + damage + "); put them aside under " +
               aside + " and started with an empty set");
}

std::optional<std::string> BrowserStoragePersistence::Write(std::span<const PreferenceChange> changes) {
    // The batch is applied to a copy, so after a failed write _saved still matches the storage and
    // the same batch can be given again.
    PreferenceMap next = _saved;
    Apply(changes, next);
    std::string text;
    try {
        text = Encode(next);
    } catch (const Json::exception& error) {
        // Text that is not UTF-8 has no JSON form: the set stays as it was.
        return std::string("a value cannot be written as JSON: ") + error.what();
    }
    if (std::optional<std::string> failure = _storage.SetItem(_key, text)) {
        return failure;
    }
    _saved = std::move(next);
    return std::nullopt;
}

} // namespace Platform
