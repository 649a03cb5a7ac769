#pragma once

#include "Platform/Storage/PreferencePersistence.h"

#include <optional>
#include <string>
#include <utility>

namespace Platform {

// Values kept in a map for as long as the object lives: the persistence of a store in memory, and
// for tests one whose writes can be made to fail.
class MemoryPreferencePersistence final : public PreferencePersistence {
public:
    explicit MemoryPreferencePersistence(PreferenceMap saved = {}) : _saved(std::move(saved)) {}

    PreferenceMap Load() override { return _saved; }
    [[nodiscard]] std::optional<std::string> Write(std::span<const PreferenceChange> changes) override;
    std::string Where() const override { return "the store in memory"; }

    // Every later write fails with `reason` and changes nothing, until this is called with nothing.
    void FailWrites(std::optional<std::string> reason) {
        _failure = std::move(reason);
        _failuresLeft = std::nullopt;
    }
    // Only the next `count` writes fail, as a store that another program holds for a moment.
    void FailNextWrites(int count, std::string reason) {
        _failure = std::move(reason);
        _failuresLeft = count;
    }
    // The set as the last successful write left it.
    const PreferenceMap& Saved() const { return _saved; }

private:
    PreferenceMap _saved;
    std::optional<std::string> _failure;
    // Writes still to fail; nothing: all of them.
    std::optional<int> _failuresLeft;
};

} // namespace Platform
