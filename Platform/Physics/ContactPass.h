#pragma once

#include "Platform/Core/ContactPhase.h"
#include "Platform/Physics/ColliderShape.h"

#include <cstddef>
#include <vector>

namespace Platform {

class Collider;
class GameObject;

// The contact phase: every frame it tests each pair of enabled colliders on different objects
// where at least one side has an enabled ContactBody whose mask holds the other's layer, and gives
// OnContactBegin(other) to both objects when such a pair starts to overlap and OnContactEnd(other)
// when it stops. All of a frame's changes are found first and delivered after, in the order of the
// scene's collider list, so handlers that move or deactivate objects cannot disturb the pass.
//
// A collider that is disabled, deactivated or destroyed ends its contacts at once (Collider's
// OnDisable): the other side gets OnContactEnd while the departed object still exists, the departed
// side nothing. So the pass only ever holds colliders that are enabled, and its lists reach a
// steady size: no allocation per frame once they have grown.
class ContactPass : public ContactPhase {
public:
    ContactPass();

    void Dispatch(Scene& scene) override;
    void Depart(Component& collider) override;

    // Forgets every contact without telling anyone (the scene is closing).
    void Clear() { _contacts.clear(); }

    // The pairs touching now.
    std::size_t ContactCount() const { return _contacts.size(); }

private:
    struct Entry {
        Collider* Shape;
        GameObject* Object;
        ColliderShape World;
        int Layer;
        // Null layers when its object has no enabled body.
        std::uint32_t ReportedLayers;
    };
    // In the order of the collider list: First was listed before Second.
    struct Pair {
        Collider* First;
        Collider* Second;
    };
    struct Delivery {
        GameObject* Receiver;
        GameObject* Other;
        bool Begins;
    };

    void Gather(const Scene& scene);
    void FindOverlaps();
    void QueueChanges();
    void QueueBoth(const Pair& pair, bool begins);
    void Deliver();

    static bool Reports(const Entry& a, const Entry& b);
    static bool SameKey(const Pair& a, const Pair& b);
    static bool KeyLess(const Pair& a, const Pair& b);
    static bool Contains(const std::vector<Pair>& sorted, const Pair& pair);

    std::vector<Entry> _entries;
    std::vector<Pair> _contacts;
    std::vector<Pair> _found;
    std::vector<Pair> _sortedContacts;
    std::vector<Pair> _sortedFound;
    std::vector<Delivery> _deliveries;
    bool _delivering = false;
};

} // namespace Platform
