#pragma once

#include "Platform/Core/Random.h"

namespace Platform {

// A setting that each particle draws at birth, uniformly from [Min, Max]; Min == Max is a constant.
struct ParticleRange {
    float Min = 0.0f;
    float Max = 0.0f;

    float Pick(Random& random) const { return Min == Max ? Min : random.Range(Min, Max); }
};

} // namespace Platform
