#include "Platform/Core/EnabledList.h"

#include "Platform/Core/Component.h"

#include <atomic>
#include <cstdlib>

namespace Platform {

namespace Detail {
std::uint32_t NextListedTypeId() {
    // Numbers, not state: each listed class takes one the first time it is asked for.
    static std::atomic<std::uint32_t> next{0};
    return next++;
}
} // namespace Detail

std::uint32_t& EnabledList::PlaceOf(Component& component) const {
    for (std::size_t i = 0; i < component._book->ListingCount; ++i) {
        if (component._book->Listings[i].List == _id) {
            return component._book->Listings[i].Index;
        }
    }
    // Only the scene adds and removes, after noting the listing itself.
    std::abort();
}

void EnabledList::Add(Component& component) {
    PlaceOf(component) = static_cast<std::uint32_t>(_entries.size());
    _entries.push_back(&component);
}

void EnabledList::Remove(Component& component) {
    _entries[PlaceOf(component)] = nullptr;
    ++_blanks;
    CloseGapsIfSparse();
}

void EnabledList::EndWalk() {
    --_walks;
    CloseGapsIfSparse();
}

void EnabledList::CloseGapsIfSparse() {
    if (_walks > 0 || _blanks * 2 <= _entries.size()) {
        return;
    }
    std::size_t kept = 0;
    for (Component* entry : _entries) {
        if (entry != nullptr) {
            PlaceOf(*entry) = static_cast<std::uint32_t>(kept);
            _entries[kept++] = entry;
        }
    }
    _entries.resize(kept);
    _blanks = 0;
}

} // namespace Platform
