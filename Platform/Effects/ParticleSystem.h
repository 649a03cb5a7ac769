#pragma once

#include "Platform/Core/Listed.h"
#include "Platform/Effects/Gradient.h"
#include "Platform/Effects/Particle.h"
#include "Platform/Effects/ParticleBlend.h"
#include "Platform/Effects/ParticleBurst.h"
#include "Platform/Effects/ParticlePool.h"
#include "Platform/Effects/ParticleRange.h"
#include "Platform/Effects/ParticleShape.h"
#include "Platform/Effects/ParticleSpace.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace Platform {

class ComponentRegistry;

// Bursts of particles from its object's position, simulated on the CPU once a frame and drawn as
// camera-facing quads. Play starts it over: for Duration seconds its bursts go off at their
// times, and it plays until the last particle has died. It holds at most MaxParticles at a time,
// in storage made when it is created, so a frame never allocates; a burst that finds the storage
// full emits only what fits. Random draws come from the scene's generator, so a seed repeats a
// run. Only this system plays: systems on child objects are separate and play on their own.
class ParticleSystem : public ComponentOf<ParticleSystem, Listed<ParticleSystem>> {
public:
    // Seconds of emitting after Play, > 0; every burst's time lies within it.
    float Duration = 1.0f;
    std::vector<ParticleBurst> Bursts{{0.0f, 16}};
    // Seconds each particle lives, > 0.
    ParticleRange Lifetime{1.0f, 1.0f};
    // World units a second at birth, >= 0.
    ParticleRange StartSpeed{1.0f, 1.0f};
    // The axis of emission in the object's frame, and the half-angle in degrees of the cone about it
    // that particles leave in: 0 along the axis only, 180 in every direction.
    glm::vec3 Direction{0.0f, 1.0f, 0.0f};
    float Spread = 30.0f;
    // Acceleration in world units a second squared, in world space (also for a local system).
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    // The side of a particle's quad at birth, in world units, >= 0; SizeOverLife scales it.
    ParticleRange StartSize{0.1f, 0.1f};
    glm::vec4 StartColour{1.0f};
    // When not empty, the particles of a burst take these colours in turn (the first particle the
    // first colour, and so on round), each multiplied by StartColour: a burst in several colours.
    std::vector<glm::vec4> StartColours;
    // Over each particle's life, from 0 at birth to 1 at death.
    FloatGradient SizeOverLife{1.0f};
    // Multiplies StartColour.
    ColourGradient ColourOverLife{glm::vec4(1.0f)};
    ParticleSpace Space = ParticleSpace::World;
    ParticleBlend Blend = ParticleBlend::Alpha;
    ParticleShape Shape = ParticleShape::Soft;

    static constexpr int MaxCapacity = 65536;
    int MaxParticles() const { return _maxParticles; }
    // A set-up step, not a frame's: makes new storage (1..MaxCapacity) and drops every particle.
    void SetMaxParticles(int capacity);

    // Starts over from no particles; refused with a warning while the object is inactive or the
    // system disabled. Raises GameError for settings out of range.
    void Play();
    // Ends the emitting and drops every particle at once.
    void Stop();
    // From Play until the last particle has died (or Stop, or deactivation).
    bool IsPlaying() const { return _emitting || _pool.Count() > 0; }
    // Whether bursts may still go off: for Duration seconds after Play.
    bool IsEmitting() const { return _emitting; }
    // Seconds since Play, while emitting.
    float Time() const { return _elapsed; }

    // The live particles, in no particular order, for the renderer.
    std::span<const Particle> Particles() const { return _pool.Live(); }
    // Maps the particles' positions to the world: the identity in world space, the object's
    // transform in local space.
    glm::mat4 SimulationToWorld() const;
    glm::vec3 WorldPosition(const Particle& particle) const;

    static void Register(ComponentRegistry& registry);

protected:
    // A template may carry settings that no code would set.
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void CheckSettings() const;
    void EnsureStorage();
    void Simulate(float seconds);
    // Bursts timed after `from` and up to `to` (both in seconds since Play).
    void EmitBursts(float from, float to);
    void Emit(int count);
    void Spawn(Particle& particle, const glm::vec3& origin, const glm::mat3& turn, int ordinal);
    glm::vec3 RandomDirection() const;
    void ApplyAge(Particle& particle) const;
    glm::vec3 SimulationGravity() const;

    int _maxParticles = 64;
    ParticlePool _pool;
    float _elapsed = 0.0f;
    bool _emitting = false;
};

} // namespace Platform
