#pragma once

#include "Platform/Render/GlMeshCache.h"
#include "Platform/Render/GlProgram.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Platform {

// A program that draws meshes (lit or unlit, by its fragment shader) with the locations of its
// uniforms looked up once, so that a frame sets them without a look-up by name.
class GlMeshProgram {
public:
    // The scene's light as the lit shader takes it, all in world space.
    struct Lighting {
        glm::vec3 ToSun{0.0f, 1.0f, 0.0f};
        // The sun's colour times its intensity.
        glm::vec3 SunColour{0.0f};
        glm::vec3 SkyColour{0.0f};
        glm::vec3 GroundColour{0.0f};
        glm::vec3 CameraPosition{0.0f};
    };

    // Raises GameError as GlProgram does.
    GlMeshProgram(std::string name, const char* fragmentSource);

    // Makes the program current with one camera's uniforms.
    void Begin(const glm::mat4& viewProjection, const Lighting& lighting) const;
    // One mesh; Begin first.
    void Draw(const GlMeshCache::Buffers& mesh, const glm::mat4& model, const glm::mat3& normalMatrix,
              const glm::vec4& baseColour) const;

private:
    GlProgram _program;
    GLint _viewProjection;
    GLint _model;
    GLint _normalMatrix;
    GLint _baseColour;
    GLint _toSun;
    GLint _sunColour;
    GLint _skyColour;
    GLint _groundColour;
    GLint _cameraPosition;
};

} // namespace Platform
