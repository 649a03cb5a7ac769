/*
 * Finds which colliders touch in each frame and tells both objects when a contact begins or ends.
 * Dispatch snapshots the enabled colliders, tests them in pairs, and compares the result with the
 * contacts kept from the last pass to queue the changes. Depart takes a collider out between or
 * during passes. Both send their calls through one delivery queue, which hooks may extend while it
 * is walked.
 */
#include "Platform/Physics/ContactPass.h"

#include "Platform/Core/Detail/ComponentHooks.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/ContactBody.h"

#include <algorithm>
#include <functional>

namespace Platform {

namespace {

// Room for a board's worth of colliders and their contacts before any list grows.
constexpr std::size_t InitialColliders = 128;
constexpr std::size_t InitialContacts = 256;

std::uint32_t ReportedLayersOf(const GameObject& object) {
    const ContactBody* body = object.GetComponent<ContactBody>();
    // No bits means that the object asks for no contacts itself; it can still be touched through
    // the other side's mask.
    return body != nullptr && body->IsActiveAndEnabled() ? body->Mask().Bits() : 0;
}

} // namespace

ContactPass::ContactPass() {
    _entries.reserve(InitialColliders);
    for (std::vector<Pair>* pairs : {&_contacts, &_found, &_sortedContacts, &_sortedFound}) {
        pairs->reserve(InitialContacts);
    }
    // Each changed pair queues two calls, one for each object.
    _deliveries.reserve(2 * InitialContacts);
}

void ContactPass::Dispatch(Scene& scene) {
    Gather(scene);
    FindOverlaps();
    QueueChanges();
    // From here on hooks run: a departure they cause edits the new list.
    _contacts.swap(_found);
    Deliver();
}

void ContactPass::Gather(const Scene& scene) {
    _entries.clear();
    for (Collider* collider : scene.Enabled<Collider>()) {
        if (!LayerMask::IsLayer(collider->Layer())) {
            continue;
        }
        GameObject& object = collider->GameObject();
        // Shape, layer and mask are taken once per collider, so its tests in this pass all see the
        // same state.
        _entries.push_back(
            {collider, &object, collider->WorldShape(), collider->Layer(), ReportedLayersOf(object)});
    }
}

bool ContactPass::Reports(const Entry& a, const Entry& b) {
    return LayerMask::FromBits(a.ReportedLayers).Contains(b.Layer) ||
           LayerMask::FromBits(b.ReportedLayers).Contains(a.Layer);
}

void ContactPass::FindOverlaps() {
    _found.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // Starting after i meets each pair once: 128 colliders make 8128 pairs. The cheap object
        // and layer checks therefore come before the geometry.
        for (std::size_t j = i + 1; j < _entries.size(); ++j) {
            const Entry& a = _entries[i];
            const Entry& b = _entries[j];
            if (a.Object != b.Object && Reports(a, b) && a.World.Overlaps(b.World)) {
                _found.push_back({a.Shape, b.Shape});
            }
        }
    }
}

// A pair's identity whichever side was listed first.
bool ContactPass::KeyLess(const Pair& a, const Pair& b) {
    // Plain < on pointers to unrelated objects gives no guaranteed order; std::less does, and
    // sorting needs one.
    const std::less<const Collider*> less;
    const Collider* aLow = less(a.First, a.Second) ? a.First : a.Second;
    const Collider* aHigh = aLow == a.First ? a.Second : a.First;
    const Collider* bLow = less(b.First, b.Second) ? b.First : b.Second;
    const Collider* bHigh = bLow == b.First ? b.Second : b.First;
    return less(aLow, bLow) || (aLow == bLow && less(aHigh, bHigh));
}

bool ContactPass::SameKey(const Pair& a, const Pair& b) {
    return (a.First == b.First && a.Second == b.Second) || (a.First == b.Second && a.Second == b.First);
}

bool ContactPass::Contains(const std::vector<Pair>& sorted, const Pair& pair) {
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), pair, KeyLess);
    // The search gives the first pair not less than the one sought, which may be a different pair,
    // so it has to be compared.
    return found != sorted.end() && SameKey(*found, pair);
}

void ContactPass::QueueChanges() {
    // Sorted copies serve only for lookup. The walks below use the unsorted lists, so calls follow
    // the order in which pairs were found and not their addresses.
    _sortedContacts.assign(_contacts.begin(), _contacts.end());
    std::sort(_sortedContacts.begin(), _sortedContacts.end(), KeyLess);
    _sortedFound.assign(_found.begin(), _found.end());
    std::sort(_sortedFound.begin(), _sortedFound.end(), KeyLess);
    // Ends before begins: an object that moves from one contact to the next hears it in that order.
    for (const Pair& pair : _contacts) {
        if (!Contains(_sortedFound, pair)) {
            QueueBoth(pair, false);
        }
    }
    for (const Pair& pair : _found) {
        if (!Contains(_sortedContacts, pair)) {
            QueueBoth(pair, true);
        }
    }
}

void ContactPass::QueueBoth(const Pair& pair, bool begins) {
    // Contacts are kept per pair of colliders, so an object with two colliders on the same partner
    // hears two begins. Reading an old pair's colliders relies on Depart having removed those that
    // were disabled.
    GameObject& first = pair.First->GameObject();
    GameObject& second = pair.Second->GameObject();
    _deliveries.push_back({&first, &second, begins});
    _deliveries.push_back({&second, &first, begins});
}

void ContactPass::Depart(Component& collider) {
    GameObject& departed = collider.GameObject();
    const auto involves = [&collider](const Pair& pair) {
        return pair.First == &collider || pair.Second == &collider;
    };
    for (const Pair& pair : _contacts) {
        if (involves(pair)) {
            Collider* partner = pair.First == &collider ? pair.Second : pair.First;
            // Only the partner is told. The end goes behind any begin still waiting in the queue,
            // so the partner hears them in order.
            _deliveries.push_back({&partner->GameObject(), &departed, false});
        }
    }
    // The pairs must go before delivery, since hooks can come back here; it also keeps the next
    // pass from reporting the same end again.
    std::erase_if(_contacts, involves);
    Deliver();
}

// Objects live at least until the end of the frame's destruction, and delivery never outlasts the
// engine call that started it, so the pointers queued stay good. A departure during delivery joins
// the queue that is being walked.
void ContactPass::Deliver() {
    // A nested call leaves its entries to the loop already running, which keeps the calls in queue
    // order.
    if (_delivering) {
        return;
    }
    _delivering = true;
    for (std::size_t i = 0; i < _deliveries.size(); ++i) {
        // Copied, and walked by index, because a hook that queues more can move the vector's
        // storage.
        const Delivery delivery = _deliveries[i];
        // Checked at the moment of the call, as an earlier hook may have deactivated the receiver
        // since it was queued.
        if (!delivery.Receiver->ActiveInHierarchy()) {
            continue;
        }
        if (delivery.Begins) {
            Detail::ComponentHooks::ContactBegin(*delivery.Receiver, *delivery.Other);
        } else {
            Detail::ComponentHooks::ContactEnd(*delivery.Receiver, *delivery.Other);
        }
    }
    _deliveries.clear();
    _delivering = false;
}

} // namespace Platform
