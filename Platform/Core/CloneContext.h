#pragma once

#include <unordered_map>
#include <vector>

namespace Platform {

class Object;
class RefBase;

// While Instantiate copies a hierarchy, every Ref copied is noted here; once all objects and
// components exist, the noted references that point into the original hierarchy are re-pointed
// at the matching copies. Only one copy runs at a time on the main thread.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Current();

    void Map(const Object& original, const Object& copy) { _copies[&original] = &copy; }
    void NoteCopied(RefBase* ref) { _refs.push_back(ref); }
    void Forget(RefBase* ref);
    // Re-points the noted references and ends the context.
    void Finish();

private:
    std::unordered_map<const Object*, const Object*> _copies;
    std::vector<RefBase*> _refs;
    CloneContext* _outer;
    bool _finished = false;
};

} // namespace Platform
