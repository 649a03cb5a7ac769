/*
 * Builds GL programs from shader text in a small offscreen context and checks the results: a
 * linked program finds its uniforms by name, and a failed compile throws an error that says where
 * it failed.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Render/GlProgram.h"
#include "Tests/Support/OffscreenGlContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

constexpr const char* VertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";

constexpr const char* FragmentShader = R"(#version 300 es
precision mediump float;
uniform vec4 uColour;
out vec4 fragColour;
void main() { fragColour = uColour; }
)";

TEST(GlProgram, LinksAndFindsItsUniforms) {
    GroveTests::OffscreenGlContext context({64, 64}, 0);
    const Platform::GlProgram program("flat", VertexShader, FragmentShader);
    EXPECT_NE(program.Id(), 0u);
    EXPECT_GE(program.Uniform("uColour"), 0);
    // GL gives -1 for a name it does not know, and setting a uniform at -1 is silently ignored.
    EXPECT_EQ(program.Uniform("uMissing"), -1);
}

TEST(GlProgram, AShaderThatDoesNotCompileNamesTheProgramTheStageAndTheCompilersWords) {
    GroveTests::OffscreenGlContext context({64, 64}, 0);
    try {
        // The vertex shader is the valid one, so the failure can only come from the fragment
        // stage.
        Platform::GlProgram("broken", VertexShader, "#version 300 es\nvoid main() { undeclared = 1.0; }\n");
        FAIL() << "a broken shader compiled";
    } catch (const Platform::GameError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("fragment shader of the GL program broken"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("undeclared"));
    }
}

} // namespace
