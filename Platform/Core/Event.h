#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// A typed observer list. Listeners run synchronously in the order they were added; Invoke does not
// catch, so a throwing listener ends the engine call that raised the event.
//
// A listener may add or remove listeners while the event runs: one added then waits for the next
// Invoke, one removed does not run again (and is freed once no Invoke is running).
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    Event() = default;
    // Listeners belong to the event they were added to, never to its value: a copy starts with no
    // listeners, and an assignment keeps the ones the target already has. So a component holding
    // events keeps its defaulted copy, and its copy (Instantiate) is not wired to the original's
    // listeners.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    virtual ~Event() = default;

    // Returns an id that RemoveListener accepts.
    ListenerId AddListener(Listener listener) {
        const ListenerId id = ++_lastId;
        _entries.push_back(std::make_unique<Entry>(Entry{id, std::move(listener), false}));
        return id;
    }

    void RemoveListener(ListenerId id) {
        for (auto& entry : _entries) {
            if (entry->Id == id) {
                entry->Removed = true;
            }
        }
        CompactWhenIdle();
    }

    void RemoveAllListeners() {
        for (auto& entry : _entries) {
            entry->Removed = true;
        }
        CompactWhenIdle();
    }

    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const auto& entry : _entries) {
            count += entry->Removed ? 0 : 1;
        }
        return count;
    }

    void Invoke(Args... args) {
        struct Depth {
            Event& Owner;
            explicit Depth(Event& owner) : Owner(owner) { ++Owner._invoking; }
            ~Depth() {
                --Owner._invoking;
                Owner.CompactWhenIdle();
            }
        } depth(*this);
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Entries live on the heap, so a listener that adds others does not move the one running.
            Entry& entry = *_entries[i];
            if (!entry.Removed) {
                entry.Callback(args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId Id;
        Listener Callback;
        bool Removed;
    };

    void CompactWhenIdle() {
        if (_invoking == 0) {
            std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->Removed; });
        }
    }

    std::vector<std::unique_ptr<Entry>> _entries;
    ListenerId _lastId = 0;
    int _invoking = 0;
};

} // namespace Platform
