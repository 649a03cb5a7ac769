#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

class Component;

// The scene's list of enabled components of one listed type (see Listed), in the order they were
// enabled. Adding appends and removing blanks an entry, both O(1); the list closes its gaps once
// they are more than half of it and nobody is walking it, so its order is kept and it stops
// allocating once it has reached its size.
class EnabledList {
public:
    explicit EnabledList(std::uint32_t id) : _id(id) {}
    EnabledList(const EnabledList&) = delete;
    EnabledList& operator=(const EnabledList&) = delete;

    void Add(Component& component);
    void Remove(Component& component);

    // Entries by position, blanks (null) included; a walk reads Span() entries from 0.
    std::size_t Span() const { return _entries.size(); }
    Component* At(std::size_t index) const { return _entries[index]; }
    std::size_t Count() const { return _entries.size() - _blanks; }

    // A walk in progress keeps the positions as they are: what is enabled meanwhile is appended
    // after its end, what is disabled is blanked.
    void BeginWalk() { ++_walks; }
    void EndWalk();

private:
    std::uint32_t& PlaceOf(Component& component) const;
    void CloseGapsIfSparse();

    std::uint32_t _id;
    std::vector<Component*> _entries;
    std::size_t _blanks = 0;
    int _walks = 0;
};

} // namespace Platform
