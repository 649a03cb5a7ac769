/*
 * Draws indexed meshes with one shared vertex shader and a fragment shader chosen by the owner.
 * Values that hold for a whole camera are set once in Begin and stay in the program, while Draw
 * sets those that differ from mesh to mesh. Draw does not select the program, so another program
 * made current in between needs a new Begin.
 */
#include "Platform/Render/GlMeshProgram.h"

#include "Platform/Render/GlSceneShaders.h"

#include <glm/gtc/type_ptr.hpp>

namespace Platform {

// The look-ups need a linked program, so `_program` has to stay declared before the locations:
// members are initialised in the order of their declaration.
GlMeshProgram::GlMeshProgram(std::string name, const char* fragmentSource)
    : _program(std::move(name), GlSceneShaders::MeshVertex, fragmentSource),
      _viewProjection(_program.Uniform("uViewProjection")), _model(_program.Uniform("uModel")),
      _normalMatrix(_program.Uniform("uNormalMatrix")), _baseColour(_program.Uniform("uBaseColour")),
      _toSun(_program.Uniform("uToSun")), _sunColour(_program.Uniform("uSunColour")),
      _skyColour(_program.Uniform("uSkyColour")), _groundColour(_program.Uniform("uGroundColour")),
      _cameraPosition(_program.Uniform("uCameraPosition")) {}

void GlMeshProgram::Begin(const glm::mat4& viewProjection, const Lighting& lighting) const {
    _program.Use();
    // GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // An unlit program has none of these; a location of -1 is ignored.
    glUniform3fv(_toSun, 1, glm::value_ptr(lighting.ToSun));
    glUniform3fv(_sunColour, 1, glm::value_ptr(lighting.SunColour));
    glUniform3fv(_skyColour, 1, glm::value_ptr(lighting.SkyColour));
    glUniform3fv(_groundColour, 1, glm::value_ptr(lighting.GroundColour));
    glUniform3fv(_cameraPosition, 1, glm::value_ptr(lighting.CameraPosition));
}

void GlMeshProgram::Draw(const GlMeshCache::Buffers& mesh, const glm::mat4& model,
                         const glm::mat3& normalMatrix, const glm::vec4& baseColour) const {
    glUniformMatrix4fv(_model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(_normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(_baseColour, 1, glm::value_ptr(baseColour));
    glBindVertexArray(mesh.VertexArray);
    // The null pointer is an offset of 0 into the index buffer that the vertex array holds.
    glDrawElements(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr);
}

} // namespace Platform
