#pragma once

namespace Platform {

// Count particles emitted at once, Time seconds after the system starts playing.
struct ParticleBurst {
    float Time = 0.0f;
    int Count = 0;
};

} // namespace Platform
