/*
 * Builds a GL program from two shader sources and turns compile and link failures into exceptions
 * that carry the driver's log. A constructor that throws gets no destructor call, so each failing
 * path deletes the GL objects made up to that point before it throws. The shaders live only until
 * the link, and the program until the destructor.
 */
#include "Platform/Render/GlProgram.h"

#include "Platform/Core/GameError.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

// The reported length includes the closing zero and is 0 when there is no log. The buffer has at
// least one zero byte, so an absent log gives an empty string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return log.data();
}

const char* StageName(GLenum stage) {
    return stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
}

} // namespace

GlProgram::GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource)
    : _name(std::move(name)) {
    // Compile puts `_name` into its error message, so the name has to be initialised before this
    // call.
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // If the fragment shader fails, Compile has deleted that one itself, but the vertex shader
    // made before it is still to be deleted here.
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // The program keeps what it linked; the shaders are no longer needed.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // The log has to be copied before the program that holds it is deleted.
        const std::string log = ProgramLog(_program);
        glDeleteProgram(_program);
        throw GameError("The GL program " + _name + " does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(_program);
}

GLuint GlProgram::Compile(GLenum stage, std::string_view source) const {
    const GLuint shader = glCreateShader(stage);
    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed along because a string_view need not end in a zero.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw GameError("The " + std::string(StageName(stage)) + " shader of the GL program " + _name +
                        " does not compile: " + log);
    }
    return shader;
}

} // namespace Platform
