/*
 * Applies a batch of preference changes to a map, or refuses the whole batch while failures are
 * ordered, so nothing is half applied.
 */
#include "Platform/Storage/MemoryPreferencePersistence.h"

namespace Platform {

std::optional<std::string> MemoryPreferencePersistence::Write(std::span<const PreferenceChange> changes) {
    // Runs before the failure check: a count of 2 goes 2, 1, 0 over two failing writes, and the
    // third write clears both fields and succeeds.
    if (_failuresLeft && *_failuresLeft <= 0) {
        _failure.reset();
        _failuresLeft.reset();
    }
    if (_failure) {
        if (_failuresLeft) {
            --*_failuresLeft;
        }
        return _failure;
    }
    for (const PreferenceChange& change : changes) {
        const auto found = _saved.find(change.Key);
        if (change.Value == nullptr) {
            if (found != _saved.end()) {
                _saved.erase(found);
            }
        } else if (found != _saved.end()) {
            found->second = *change.Value;
        } else {
            _saved.emplace(std::string(change.Key), *change.Value);
        }
    }
    return std::nullopt;
}

} // namespace Platform
