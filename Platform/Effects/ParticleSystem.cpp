/*
 * Runs a particle system on the CPU, from its settings to the positions, sizes and colours that a
 * renderer reads. Play checks the settings, empties the pool and fires the bursts due at 0; each
 * OnUpdate then ages and moves the live particles before it fires the bursts that came due in that
 * frame. Emit takes slots from the pool, Spawn fills them, and ApplyAge derives size and colour
 * for new and old particles alike. The emitting flag and the pool's count together decide whether
 * the system is playing, so it runs on after its last burst until the pool is empty.
 */
#include "Platform/Effects/ParticleSystem.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/GradientCodec.h"
#include "Platform/Effects/ParticleBlendCodec.h"
#include "Platform/Effects/ParticleBurstCodec.h"
#include "Platform/Effects/ParticleRangeCodec.h"
#include "Platform/Effects/ParticleShapeCodec.h"
#include "Platform/Effects/ParticleSpaceCodec.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Platform {

namespace {

bool Finite(float value) {
    return std::isfinite(value);
}

// NaN and infinite ends fail; `lowest` itself is allowed.
bool ValidRange(const ParticleRange& range, float lowest) {
    return Finite(range.Min) && Finite(range.Max) && range.Min >= lowest && range.Max >= range.Min;
}

bool ValidBursts(const std::vector<ParticleBurst>& bursts, float duration) {
    return std::all_of(bursts.begin(), bursts.end(), [duration](const ParticleBurst& burst) {
        return burst.Time >= 0.0f && burst.Time <= duration && burst.Count >= 0;
    });
}

} // namespace

// Reports only the first problem found. The duration is tested before the bursts, which are
// measured against it.
void ParticleSystem::CheckSettings() const {
    const char* problem = nullptr;
    if (!(Finite(Duration) && Duration > 0.0f)) {
        problem = "its duration is not above 0";
    } else if (!ValidBursts(Bursts, Duration)) {
        problem = "a burst lies outside its duration or has a negative count";
    } else if (!ValidRange(Lifetime, 0.0f) || Lifetime.Min == 0.0f) {
        // Zero needs its own test because ValidRange admits its lowest value, and ApplyAge divides
        // by the lifetime.
        problem = "a lifetime is not above 0";
    } else if (!ValidRange(StartSpeed, 0.0f) || !ValidRange(StartSize, 0.0f)) {
        problem = "a start speed or size is negative or its range runs backwards";
    } else if (!(Finite(Spread) && Spread >= 0.0f && Spread <= 180.0f)) {
        problem = "its spread is not between 0 and 180 degrees";
    } else if (!(glm::length(Direction) > 0.0f) || !std::isfinite(glm::length(Direction))) {
        // Any finite length above 0 will do, as RandomDirection normalises it; a zero vector has
        // no axis to normalise.
        problem = "it has no direction";
    } else if (!std::isfinite(glm::length(Gravity))) {
        problem = "its gravity is not a number";
    } else if (_maxParticles < 1 || _maxParticles > MaxCapacity) {
        problem = "its capacity is not between 1 and 65536";
    }
    if (problem != nullptr) {
        throw GameError("particle system of " + GameObject().Path() + ": " + problem);
    }
}

// Does not stop the system: while it is emitting, later bursts still go off into the new storage.
void ParticleSystem::SetMaxParticles(int capacity) {
    if (capacity < 1 || capacity > MaxCapacity) {
        throw std::invalid_argument("a particle system holds 1 to 65536 particles");
    }
    _maxParticles = capacity;
    _pool.SetCapacity(static_cast<std::size_t>(capacity));
}

// Needed where _maxParticles was set without SetMaxParticles, as when it is read from a file, and
// for a copy, whose pool starts empty.
void ParticleSystem::EnsureStorage() {
    if (_pool.Capacity() != static_cast<std::size_t>(_maxParticles)) {
        _pool.SetCapacity(static_cast<std::size_t>(_maxParticles));
    }
}

void ParticleSystem::OnCreate() {
    // A copy of a playing system starts idle.
    _emitting = false;
    _elapsed = 0.0f;
    // Checked before the storage is made, so a capacity out of range never reaches the pool.
    CheckSettings();
    EnsureStorage();
}

void ParticleSystem::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("The particle system of " + GameObject().Path() + " cannot play while inactive");
        return;
    }
    // The settings are public and may have changed since creation. A throw here comes before
    // anything is reset, so a run in progress is left as it was.
    CheckSettings();
    EnsureStorage();
    _pool.Clear();
    _elapsed = 0.0f;
    _emitting = true;
    // EmitBursts leaves out its lower end, so starting from -1 includes bursts at 0; the first
    // update starts from 0 and does not fire them again.
    EmitBursts(-1.0f, 0.0f);
}

void ParticleSystem::Stop() {
    _emitting = false;
    _pool.Clear();
}

void ParticleSystem::OnDisable() {
    Stop();
}

void ParticleSystem::OnUpdate() {
    if (!IsPlaying()) {
        return;
    }
    const float seconds = Scene().Time().DeltaTime();
    // Existing particles move before new ones are emitted, so a new particle is first seen at its
    // origin with age 0.
    Simulate(seconds);
    if (_emitting) {
        const float from = _elapsed;
        _elapsed += seconds;
        EmitBursts(from, _elapsed);
        // Tested after the bursts, so one timed exactly at Duration still fires: with a Duration
        // of 1, a step from 0.98 to 1.01 emits the burst at 1 and then ends the emitting.
        _emitting = _elapsed < Duration;
    }
}

void ParticleSystem::Simulate(float seconds) {
    const glm::vec3 gravity = SimulationGravity();
    for (std::size_t i = 0; i < _pool.Count();) {
        Particle& particle = _pool[i];
        particle.Age += seconds;
        if (particle.Age >= particle.Lifetime) {
            // The last live particle moves into slot i, so i stays put and that particle is
            // handled next; advancing would skip its update for this frame.
            _pool.RemoveAt(i);
            continue;
        }
        // Velocity changes first and the new velocity moves the particle.
        particle.Velocity += gravity * seconds;
        particle.Position += particle.Velocity * seconds;
        ApplyAge(particle);
        ++i;
    }
}

// The bursts need not be sorted, and a long frame fires every one that falls within it.
void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& burst : Bursts) {
        if (burst.Time > from && burst.Time <= to) {
            Emit(burst.Count);
        }
    }
}

void ParticleSystem::Emit(int count) {
    const bool world = Space == ParticleSpace::World;
    // Origin and turn are in simulation space: the object's own pose for world particles, and the
    // identity for local ones, which get the object's transform through SimulationToWorld.
    const glm::vec3 origin = world ? GameObject().Position() : glm::vec3(0.0f);
    const glm::mat3 turn = world ? glm::mat3_cast(GameObject().Rotation()) : glm::mat3(1.0f);
    for (int i = 0; i < count; ++i) {
        Particle* particle = _pool.Add();
        if (particle == nullptr) {
            // A full pool ends the burst; the remaining particles are dropped, not emitted later.
            return;
        }
        Spawn(*particle, origin, turn, i);
    }
}

void ParticleSystem::Spawn(Particle& particle, const glm::vec3& origin, const glm::mat3& turn, int ordinal) {
    Random& random = Scene().Random();
    // Colours go round without a draw: a palette leaves the scene's random sequence as it was.
    particle.Tint = StartColour;
    if (!StartColours.empty()) {
        // The ordinal restarts at 0 with each burst: of three colours, particle 4 takes index 4 %
        // 3 = 1, the second.
        particle.Tint *= StartColours[static_cast<std::size_t>(ordinal) % StartColours.size()];
    }
    // One fixed order of draws, so that a seed gives the same particles.
    particle.Lifetime = Lifetime.Pick(random);
    // Pick makes no draw for a constant range, so giving a setting a real range shifts the random
    // values of everything drawn after it.
    const float speed = StartSpeed.Pick(random);
    particle.StartSize = StartSize.Pick(random);
    particle.Position = origin;
    particle.Velocity = turn * RandomDirection() * speed;
    particle.Age = 0.0f;
    ApplyAge(particle);
}

glm::vec3 ParticleSystem::RandomDirection() const {
    Random& random = Scene().Random();
    // Uniform over the cap of the unit sphere within Spread of the axis.
    const float cosSpread = std::cos(glm::radians(Spread));
    // Equal steps in the cosine cover equal areas of the sphere, which drawing the angle itself
    // would not. For a Spread of 30, cosSpread is about 0.866, and a draw of 0.5 gives 0.933,
    // about 21 degrees off the axis.
    const float cosTheta = 1.0f - random.Value() * (1.0f - cosSpread);
    // Rounding could take the difference slightly below 0, where the root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Value() * glm::two_pi<float>();
    const glm::vec3 axis = glm::normalize(Direction);
    // The helper must not be parallel to the axis, or the cross product vanishes and cannot be
    // normalised; the default upward Direction therefore uses X.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 tangent = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 bitangent = glm::cross(axis, tangent);
    return axis * cosTheta + (tangent * std::cos(phi) + bitangent * std::sin(phi)) * sinTheta;
}

// Works from StartSize and Tint, not from the current values, so nothing accumulates from frame to
// frame.
void ParticleSystem::ApplyAge(Particle& particle) const {
    const float life = particle.Age / particle.Lifetime;
    particle.Size = particle.StartSize * SizeOverLife.Evaluate(life);
    particle.Colour = particle.Tint * ColourOverLife.Evaluate(life);
}

glm::vec3 ParticleSystem::SimulationGravity() const {
    if (Space == ParticleSpace::World) {
        return Gravity;
    }
    // Gravity pulls in the world: in the object's frame it turns (and scales) against the object.
    const glm::mat3 toWorld(GameObject().LocalToWorld());
    // An object scaled to nothing along an axis has no inverse; its particles then move without
    // gravity.
    if (std::abs(glm::determinant(toWorld)) < 1e-12f) {
        return glm::vec3(0.0f);
    }
    // For an object scaled by 2, -9.81 becomes -4.905 in its frame, which the scale turns back
    // into -9.81 in the world.
    return glm::inverse(toWorld) * Gravity;
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    return Space == ParticleSpace::World ? glm::mat4(1.0f) : GameObject().LocalToWorld();
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return glm::vec3(SimulationToWorld() * glm::vec4(particle.Position, 1.0f));
}

// The strings are the keys that files use, so renaming one breaks files that name it. MaxParticles
// goes straight to its member; OnCreate checks it and makes the storage.
void ParticleSystem::Register(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("Duration", &ParticleSystem::Duration)
        .Field("Bursts", &ParticleSystem::Bursts)
        .Field("Lifetime", &ParticleSystem::Lifetime)
        .Field("StartSpeed", &ParticleSystem::StartSpeed)
        .Field("Direction", &ParticleSystem::Direction)
        .Field("Spread", &ParticleSystem::Spread)
        .Field("Gravity", &ParticleSystem::Gravity)
        .Field("StartSize", &ParticleSystem::StartSize)
        .Field("StartColour", &ParticleSystem::StartColour)
        .Field("StartColours", &ParticleSystem::StartColours)
        .Field("SizeOverLife", &ParticleSystem::SizeOverLife)
        .Field("ColourOverLife", &ParticleSystem::ColourOverLife)
        .Field("Space", &ParticleSystem::Space)
        .Field("Blend", &ParticleSystem::Blend)
        .Field("Shape", &ParticleSystem::Shape)
        .Field("MaxParticles", &ParticleSystem::_maxParticles);
}

} // namespace Platform
