#pragma once

#include <GLES3/gl3.h>
#include <string>
#include <string_view>

namespace Platform {

// One linked GLSL ES 3.00 program of a vertex and a fragment shader. Needs a current GL ES 3.0
// context for its whole life; owns the GL object and deletes it.
class GlProgram {
public:
    // Raises GameError naming `name` and carrying the compiler's or linker's log when a shader does
    // not compile or the program does not link.
    GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return _program; }
    const std::string& Name() const { return _name; }
    void Use() const { glUseProgram(_program); }
    // -1 for a uniform the program does not have (or that the compiler left out as unused), which
    // glUniform* then ignores.
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint Compile(GLenum stage, std::string_view source) const;

    std::string _name;
    GLuint _program = 0;
};

} // namespace Platform
