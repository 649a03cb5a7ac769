#pragma once

#include "Platform/Core/Detail/ArenaAllocator.h"
#include "Platform/Core/Detail/MonotonicArena.h"

#include <array>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Platform {

class Object;
class RefBase;

namespace Detail {

// While Instantiate copies a hierarchy, every Ref copied or assigned is noted here (once, however
// often it is assigned); once all objects and components exist, the noted references that point
// into the original hierarchy are re-pointed at the matching copies. Only one copy runs at a time
// on the main thread.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Current();

    void Map(const Object& original, const Object& copy) { _copies[&original] = &copy; }
    void Note(RefBase& ref) { _refs.insert(&ref); }
    void Forget(RefBase& ref) { _refs.erase(&ref); }
    // Re-points the noted references and ends the context.
    void Finish();

private:
    // A context lives for one Instantiate: its tables take their memory from the stack first, so
    // a copy of a usual template allocates nothing for them.
    template <class Key, class Value>
    using ArenaMap = std::unordered_map<Key, Value, std::hash<Key>, std::equal_to<Key>,
                                        ArenaAllocator<std::pair<const Key, Value>>>;
    template <class Key>
    using ArenaSet = std::unordered_set<Key, std::hash<Key>, std::equal_to<Key>, ArenaAllocator<Key>>;

    std::array<std::byte, 8192> _buffer;
    MonotonicArena _memory{_buffer};
    ArenaMap<const Object*, const Object*> _copies{
        ArenaAllocator<std::pair<const Object* const, const Object*>>(_memory)};
    ArenaSet<RefBase*> _refs{ArenaAllocator<RefBase*>(_memory)};
    CloneContext* _outer;
    bool _finished = false;
};

} // namespace Detail
} // namespace Platform
