/*
 * Turns the visible particles of a scene's playing systems into one list of per-instance records,
 * copies it to a single vertex buffer and draws it in at most two instanced calls. Draw drives it
 * all: it gathers once for each blend, so alpha-blended records fill the front of the list and
 * additive ones the rest, and sorts only the front. Upload must come before DrawRange, which reads
 * the same buffer and needs the vertex array bound and the program in use. The buffers and the
 * list stay in State from frame to frame.
 */
#include "Platform/Effects/GlParticleRenderer.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/ParticleSystem.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/GlProgram.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <vector>

namespace Platform {

namespace {

// Quads are drawn as instances of one corner strip: each particle is one instance.
constexpr const char* VertexShader = R"(#version 300 es
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreAndSize;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aShape;
out vec2 vOffset;
out vec4 vColour;
flat out int vShape;
void main() {
    vec3 world = aCentreAndSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreAndSize.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
    vOffset = aCorner * 2.0;
    vColour = aColour;
    vShape = int(aShape + 0.5);
}
)";

// Each shape's coverage of the quad, from its centre (0) to the inscribed circle (1): a soft spot
// fading out; a disc, a ring and a four-pointed star with edges a pixel or so wide, so that they
// stay crisp at any size. Premultiplied; additive systems add their light without covering what
// lies behind.
constexpr const char* FragmentShader = R"(#version 300 es
precision mediump float;
uniform float uAdditive;
in vec2 vOffset;
in vec4 vColour;
flat in int vShape;
out vec4 fragColour;
float Inside(float distance, float edge) {
    float width = max(fwidth(distance), 1e-3);
    return 1.0 - smoothstep(edge - width, edge + width, distance);
}
void main() {
    float r = length(vOffset);
    float coverage;
    if (vShape == 1) {
        coverage = Inside(r, 0.92);
    } else if (vShape == 2) {
        coverage = Inside(r, 0.94) * (1.0 - Inside(r, 0.74));
    } else if (vShape == 3) {
        coverage = Inside(r + 8.0 * abs(vOffset.x * vOffset.y), 0.96) + 0.45 * clamp(1.0 - r * 1.6, 0.0, 1.0);
    } else {
        float falloff = clamp(1.0 - dot(vOffset, vOffset), 0.0, 1.0);
        coverage = falloff * falloff;
    }
    float alpha = vColour.a * clamp(coverage, 0.0, 1.0);
    fragColour = vec4(vColour.rgb * alpha, alpha * (1.0 - uAdditive));
}
)";

// The memory layout the vertex attributes read. Size must directly follow Centre, because the two
// are fetched together as one vec4.
struct Instance {
    glm::vec3 Centre;
    float Size;
    glm::u8vec4 Colour;
    float Shape;
};

// In triangle strip order, on a square of side 1 about the origin, so that multiplying by an
// instance's Size gives a quad of that side. The vertex shader doubles them to get offsets from -1
// to 1, where the inscribed circle has radius 1.
constexpr float Corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};

void Restore(GLenum capability, GLboolean wasEnabled) {
    if (wasEnabled == GL_TRUE) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// The clamp keeps values beyond [0, 1] from overflowing a byte, and the added half makes the
// truncating conversion round: 0.5 becomes 127.5 + 0.5 = 128, and 1.5 becomes 255.
glm::u8vec4 ColourBytes(const glm::vec4& colour) {
    return glm::u8vec4(glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The program with its uniforms' locations.
struct ParticleProgram {
    // Must stay the first member: the locations below are initialised from it, and members are
    // initialised in order of declaration.
    GlProgram Program{"particles", VertexShader, FragmentShader};
    GLint ViewProjectionUniform = Program.Uniform("uViewProjection");
    GLint RightUniform = Program.Uniform("uRight");
    GLint UpUniform = Program.Uniform("uUp");
    GLint AdditiveUniform = Program.Uniform("uAdditive");
};

} // namespace

struct GlParticleRenderer::State {
    // Compiled at the first particles drawn: most frames, the first among them, have none, and a
    // program compiled before the first frame delays it.
    std::optional<ParticleProgram> Program;
    GLuint VertexArray = 0;
    GLuint CornerBuffer = 0;
    GLuint InstanceBuffer = 0;
    // Instances the GPU buffer has room for, not bytes; it only grows.
    std::size_t Capacity = 0;
    // Refilled by each Draw; clearing it keeps its memory.
    std::vector<Instance> Instances;

    State();
    ~State();
    // Not copyable, since two copies would delete the same GL names.
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Appends the particles of every playing system of that blend; how many.
    std::size_t Gather(const Scene& scene, ParticleBlend blend);
    void Upload();
    void DrawRange(std::size_t first, std::size_t count, bool additive, RenderStats& stats) const;
};

// Records the attribute layout in the vertex array once. Each glVertexAttribPointer call captures
// the buffer bound to GL_ARRAY_BUFFER at that moment, so the corner attribute must be set before
// InstanceBuffer is bound and the others after.
GlParticleRenderer::State::State() {
    glGenVertexArrays(1, &VertexArray);
    glGenBuffers(1, &CornerBuffer);
    glGenBuffers(1, &InstanceBuffer);
    glBindVertexArray(VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, CornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof Corners, Corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    glEnableVertexAttribArray(1);
    // Four floats from Centre on: the fourth is Size.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, Centre)));
    // A divisor of 1 advances the attribute once per instance; the corners, left at 0, advance per
    // vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, Colour)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, Shape)));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);
}

GlParticleRenderer::State::~State() {
    glDeleteBuffers(1, &InstanceBuffer);
    glDeleteBuffers(1, &CornerBuffer);
    glDeleteVertexArrays(1, &VertexArray);
}

// Appends without clearing, so the order of the calls decides the order of the ranges: after 3
// alpha and 5 additive particles, the first range starts at 0 and the second at 3.
std::size_t GlParticleRenderer::State::Gather(const Scene& scene, ParticleBlend blend) {
    const std::size_t before = Instances.size();
    for (const ParticleSystem* system : scene.Enabled<ParticleSystem>()) {
        if (system->Blend != blend || !system->IsPlaying()) {
            continue;
        }
        // The fragment shader compares against these enum values: 1 is Disc, 2 Ring, 3 Star, and
        // Soft takes the else branch. Reordering ParticleShape means changing the shader too.
        const auto shape = static_cast<float>(system->Shape);
        for (const Particle& particle : system->Particles()) {
            // A particle without size or alpha would leave no mark in either blend, since the
            // shader multiplies the colour by alpha, so it costs no instance.
            if (particle.Size > 0.0f && particle.Colour.w > 0.0f) {
                Instances.push_back(
                    {system->WorldPosition(particle), particle.Size, ColourBytes(particle.Colour), shape});
            }
        }
    }
    return Instances.size() - before;
}

void GlParticleRenderer::State::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    if (Instances.size() > Capacity) {
        // Follows the vector's capacity rather than its size, so the buffer grows in the same
        // large steps and not at each slightly fuller frame.
        Capacity = std::max(Instances.capacity(), Instances.size());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Capacity * sizeof(Instance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    // Overwrites only the front of the buffer; whatever lies behind it is left from earlier frames
    // and is not drawn.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(Instances.size() * sizeof(Instance)),
                    Instances.data());
}

void GlParticleRenderer::State::DrawRange(std::size_t first, std::size_t count, bool additive,
                                          RenderStats& stats) const {
    if (count == 0) {
        return;
    }
    if (additive) {
        // Light adds up; the target's alpha stays.
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // The shader's output is already multiplied by alpha, hence GL_ONE for the source.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glUniform1f(Program->AdditiveUniform, additive ? 1.0f : 0.0f);
    // The instance attributes start at the range's first particle.
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // OpenGL ES 3.0 has no base instance for a draw, so the attribute pointers are moved instead:
    // with 24-byte instances, a range starting at 3 begins at byte 72. Each call sets all three
    // pointers again, so none depends on the range drawn before.
    const std::size_t offset = first * sizeof(Instance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + offsetof(Instance, Centre)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offset + offsetof(Instance, Colour)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + offsetof(Instance, Shape)));
    // Four strip vertices make two triangles per instance, which is what the statistics count.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++stats.DrawCalls;
    stats.Triangles += static_cast<std::int64_t>(count) * 2;
}

GlParticleRenderer::GlParticleRenderer() : _state(std::make_unique<State>()) {}
GlParticleRenderer::~GlParticleRenderer() = default;

void GlParticleRenderer::Draw(const Scene& scene, const Camera& camera, const glm::mat4& viewProjection,
                              RenderStats& stats) {
    State& state = *_state;
    state.Instances.clear();
    const std::size_t blended = state.Gather(scene, ParticleBlend::Alpha);
    const std::size_t added = state.Gather(scene, ParticleBlend::Additive);
    // Leaves before any GL call, so a frame without visible particles changes no GL state and does
    // not compile the program.
    if (state.Instances.empty()) {
        return;
    }
    // Blended without depth writes, covering ones go farthest first; light adds up in any order.
    const glm::vec3 eye = camera.GameObject().Position();
    const glm::vec3 forward = camera.GameObject().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // Sorts by depth along the camera's forward axis, not by straight-line distance, and only the
    // alpha range; the additive records behind it must stay where they are for DrawRange.
    std::sort(state.Instances.begin(), state.Instances.begin() + static_cast<std::ptrdiff_t>(blended),
              [&](const Instance& a, const Instance& b) {
                  return glm::dot(a.Centre - eye, forward) > glm::dot(b.Centre - eye, forward);
              });
    // Bound before DrawRange, whose pointer calls write into the bound vertex array.
    glBindVertexArray(state.VertexArray);
    state.Upload();
    const glm::quat turn = camera.GameObject().Rotation();
    if (!state.Program) {
        state.Program.emplace();
    }
    const ParticleProgram& program = *state.Program;
    program.Program.Use();
    glUniformMatrix4fv(program.ViewProjectionUniform, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The camera's own right and up axes span each quad, so all quads lie parallel to the view
    // plane.
    glUniform3fv(program.RightUniform, 1, glm::value_ptr(turn * glm::vec3(1.0f, 0.0f, 0.0f)));
    glUniform3fv(program.UpUniform, 1, glm::value_ptr(turn * glm::vec3(0.0f, 1.0f, 0.0f)));
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The depth test still hides particles behind solid things, but without writes one particle's
    // transparent parts cannot hide another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    state.DrawRange(0, blended, false, stats);
    // The additive range starts where the alpha range ends.
    state.DrawRange(blended, added, true, stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    Restore(GL_DEPTH_TEST, depthTest);
    Restore(GL_CULL_FACE, culling);
    glBindVertexArray(0);
}

// Zero until the first Draw that finds a visible particle.
std::size_t GlParticleRenderer::Capacity() const {
    return _state->Capacity;
}

} // namespace Platform
