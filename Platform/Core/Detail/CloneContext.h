#pragma once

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
    std::unordered_map<const Object*, const Object*> _copies;
    std::unordered_set<RefBase*> _refs;
    CloneContext* _outer;
    bool _finished = false;
};

} // namespace Detail
} // namespace Platform
