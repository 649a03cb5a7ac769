#include "Platform/Assets/Sprite.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Render/GlErrorCheck.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Tests/Platform/Render/GlStage.h"
#include "Tests/Support/GlErrorLog.h"
#include "Tests/Support/OffscreenGlContext.h"

#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <functional>
#include <string>
#include <vector>

namespace GroveTests {
namespace {

using Platform::GlErrorCheck;

// Calls that GL ES 3.0 refuses, one of each error it names.
void MakeInvalidEnum() {
    glBindBuffer(GL_TEXTURE_2D, 0);
}
void MakeInvalidValue() {
    glViewport(0, 0, -1, -1);
}
void MakeInvalidOperation() {
    // A name that glGenVertexArrays never gave.
    glBindVertexArray(987654);
}
void MakeInvalidFramebufferOperation() {
    GLuint empty = 0;
    glGenFramebuffers(1, &empty);
    glBindFramebuffer(GL_FRAMEBUFFER, empty);
    // A framebuffer without attachments is incomplete: nothing can be drawn or cleared into it.
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &empty);
}

struct ErrorCase {
    const char* Name;
    void (*Make)();
};

class GlErrorCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GlErrorCheck::Enabled) {
            GTEST_SKIP() << "GL errors are checked in debug builds only";
        }
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    OffscreenGlContext context{{16, 16}, 0};
    Platform::LogCapture log;
    GlErrorCheck check;
};

class GlErrorCheckNameTest : public GlErrorCheckTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(GlErrorCheckNameTest, LogsTheErrorByNameWithThePassAndTheStep) {
    GetParam().Make();
    check.After("shadows", "drawing the blob shadows");

    const std::vector<std::string> lines = GlErrorLines(log);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(GetParam().Name), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"shadows\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("drawing the blob shadows"), std::string::npos) << lines[0];
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the check reads the error off";
}

INSTANTIATE_TEST_SUITE_P(EachError, GlErrorCheckNameTest,
                         ::testing::Values(ErrorCase{"GL_INVALID_ENUM", MakeInvalidEnum},
                                           ErrorCase{"GL_INVALID_VALUE", MakeInvalidValue},
                                           ErrorCase{"GL_INVALID_OPERATION", MakeInvalidOperation},
                                           ErrorCase{"GL_INVALID_FRAMEBUFFER_OPERATION",
                                                     MakeInvalidFramebufferOperation}),
                         [](const auto& info) { return std::string(info.param.Name + 3); });

// A frame loop repeats its mistake thirty times a second: the log tells it once for each pass and
// error, and every repeat is still read off, so that no later pass is blamed for it.
TEST_F(GlErrorCheckTest, EachPassAndErrorIsLoggedOnce) {
    check.After("scene", "drawing the opaque meshes");
    EXPECT_TRUE(NoGlErrorLogged(log)) << "no error, no line";
    for (int frame = 0; frame < 30; ++frame) {
        MakeInvalidEnum();
        check.After("scene", "drawing the opaque meshes");
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    MakeInvalidEnum();
    check.After("particles", "drawing the particle systems");
    MakeInvalidValue();
    check.After("scene", "drawing the opaque meshes");
    MakeInvalidOperation();
    check.After("scene", "drawing the transparent meshes");

    const std::vector<std::string> lines = GlErrorLines(log);
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("GL_INVALID_ENUM in pass \"scene\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("GL_INVALID_ENUM in pass \"particles\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("GL_INVALID_VALUE in pass \"scene\""), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("GL_INVALID_OPERATION in pass \"scene\", after drawing the transparent meshes"),
              std::string::npos)
        << lines[3];
}

// The renderer checks after each of its passes: a mistake is told once, in the pass where it was made,
// however many frames repeat it.
struct RendererCase {
    const char* Name;
    // Puts the mistake in the stage's scene, or makes it each frame before the drawing.
    std::function<void(GlStage&)> Prepare;
    std::function<void()> EachFrame;
    const char* Pass;
    const char* Error;
};

class GlRendererErrorTest : public GlErrorCheckTest, public ::testing::WithParamInterface<RendererCase> {};

// A sprite wider than the context's textures: its upload is refused, and the sprite would draw black.
void AddOversizedSprite(GlStage& stage) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    auto sprite = std::make_shared<Platform::Sprite>(
        "Wide", most + 1, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(most + 1) * 4, 255));
    Platform::GameObject& canvas = stage.Scene().CreateObject("Canvas");
    canvas.AddComponent<Platform::Ui::Canvas>();
    Platform::GameObject& wide = stage.Scene().CreateObject("Wide", &canvas);
    auto& transform = wide.AddComponent<Platform::Ui::RectTransform>();
    transform.SetSize({200.0f, 20.0f});
    wide.AddComponent<Platform::Ui::Image>().SetSprite(sprite);
}

TEST_P(GlRendererErrorTest, IsLoggedOnceNamingItsPassAndError) {
    GlStage stage;
    stage.MakeCamera();
    if (GetParam().Prepare) {
        GetParam().Prepare(stage);
    }
    for (int frame = 0; frame < 10; ++frame) {
        if (GetParam().EachFrame) {
            GetParam().EachFrame();
        }
        stage.Draw();
    }

    const std::vector<std::string> lines = GlErrorLines(log);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    const std::string expected = std::string(GetParam().Error) + " in pass \"" + GetParam().Pass + "\"";
    EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(EachPass, GlRendererErrorTest,
                         ::testing::Values(RendererCase{"OversizedSprite", AddOversizedSprite, nullptr,
                                                        "canvases", "GL_INVALID_VALUE"},
                                           RendererCase{"CallOutsideTheRenderer", nullptr, MakeInvalidEnum,
                                                        "before the frame", "GL_INVALID_ENUM"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace GroveTests
