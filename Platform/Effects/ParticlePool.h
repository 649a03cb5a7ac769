#pragma once

#include "Platform/Effects/Particle.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Platform {

// Storage for a fixed number of particles, allocated once; the live ones are kept together at the
// front. A copy (a system's Instantiate) has no storage and no particles: its capacity is set when
// the copy is created.
class ParticlePool {
public:
    ParticlePool() = default;
    ParticlePool(const ParticlePool&) {}
    ParticlePool& operator=(const ParticlePool&) = delete;

    // Drops every particle; allocates only when the capacity changes.
    void SetCapacity(std::size_t capacity);
    std::size_t Capacity() const { return _slots.size(); }

    // A new particle at the back, or null when the pool is full.
    Particle* Add();
    // Swaps the last live particle into `index`: the order of the rest changes.
    void RemoveAt(std::size_t index);
    void Clear() { _live = 0; }

    std::size_t Count() const { return _live; }
    Particle& operator[](std::size_t index) { return _slots[index]; }
    std::span<const Particle> Live() const { return {_slots.data(), _live}; }

private:
    std::vector<Particle> _slots;
    std::size_t _live = 0;
};

} // namespace Platform
