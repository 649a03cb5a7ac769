/*
 * Keeps live particles packed in the slots before _live, so adding and removing take constant
 * time.
 */
#include "Platform/Effects/ParticlePool.h"

namespace Platform {

void ParticlePool::SetCapacity(std::size_t capacity) {
    _live = 0;
    if (capacity != _slots.size()) {
        _slots.assign(capacity, Particle{});
        _slots.shrink_to_fit();
    }
}

Particle* ParticlePool::Add() {
    if (_live == _slots.size()) {
        return nullptr;
    }
    Particle& particle = _slots[_live++];
    // The slot may still hold a dead particle's values.
    particle = Particle{};
    return &particle;
}

void ParticlePool::RemoveAt(std::size_t index) {
    --_live;
    // Removing the last one needs no copy.
    if (index != _live) {
        _slots[index] = _slots[_live];
    }
}

} // namespace Platform
