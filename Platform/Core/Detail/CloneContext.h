#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>
#include <unordered_map>
#include <unordered_set>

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
    std::array<std::byte, 8192> _buffer;
    std::pmr::monotonic_buffer_resource _memory{_buffer.data(), _buffer.size()};
    std::pmr::unordered_map<const Object*, const Object*> _copies{&_memory};
    std::pmr::unordered_set<RefBase*> _refs{&_memory};
    CloneContext* _outer;
    bool _finished = false;
};

} // namespace Detail
} // namespace Platform
