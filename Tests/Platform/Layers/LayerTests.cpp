/*
 * Runs the layer check on the real source tree and on small trees written to a temporary folder.
 * The first test expects no fault at all from the real tree. The parameterized one writes the
 * files of a TreeCase, runs the same platform layers over them and compares the faults by their
 * beginnings, in order. The trees cover each kind of fault as well as lines that must pass.
 */
#include "Tests/Platform/Layers/IncludeLayers.h"
#include "Tests/Platform/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace LayerTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Reads the sources when the test runs, so a new include that breaks the layers fails here without
// any change to this test. The faults are printed one by one as the failure message.
TEST(PlatformLayers, EveryIncludeOfTheTreeGoesDownTheLayers) {
    const std::vector<std::string> faults = IncludeLayers::Platform().Faults(GROVE_SOURCE_ROOT);
    EXPECT_THAT(faults, IsEmpty()) << ::testing::PrintToString(faults);
}

// Path is relative to the temporary root and starts with "Platform/", as the checker looks nowhere
// else.
struct SourceFile {
    std::string Path;
    std::string Text;
};

struct TreeCase {
    std::string Name;
    // Only the including files matter: the checker reads text and never opens a target, so
    // Platform/Host/Host.h can be included without being written.
    std::vector<SourceFile> Files;
    // Each fault's beginning, in the order they are reported; none for a tree that keeps its layers.
    std::vector<std::string> Faults;
};

// GoogleTest finds this by its name and prints the case's name instead of the contents of its
// files.
void PrintTo(const TreeCase& tree, std::ostream* out) {
    *out << tree.Name;
}

class LayerFaults : public ::testing::TestWithParam<TreeCase> {};

TEST_P(LayerFaults, AreNamedWithTheirFileAndLine) {
    const Platform::TempFolder root;
    for (const SourceFile& file : GetParam().Files) {
        root.Write(file.Path, file.Text);
    }
    // Matches prefixes, so a case may leave out the end of a message. The number of faults must
    // still agree, and an empty list therefore demands a tree without faults.
    std::vector<::testing::Matcher<const std::string&>> expected;
    for (const std::string& fault : GetParam().Faults) {
        expected.push_back(StartsWith(fault));
    }
    EXPECT_THAT(IncludeLayers::Platform().Faults(root.Path()), ::testing::ElementsAreArray(expected));
}

const std::string ObjectHeader = "#pragma once\n";

// The order of expected faults follows the checker's passes. In NativeCodeOutsideItsFiles,
// Host.cpp comes before Texture2D.cpp because files are sorted by path, and Host including
// Backends/Sdl breaks only the native rule, as rank 1 may include rank 2. In AFolderNoLayerLists,
// the unlisted folder is named first, since ReadIncludes ends before CheckOrder starts; Socket.h's
// own include of Core adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Trees, LayerFaults,
    ::testing::Values(
        TreeCase{"DownwardIncludesAndOtherLinesPass",
                 {{"Platform/Core/Object.h", ObjectHeader},
                  {"Platform/Ui/Text.h", "#include \"Platform/Render/Mesh.h\"\n#include <vector>\n"
                                         "// #include \"Platform/Host/Host.h\"\n"},
                  {"Platform/Render/Mesh.h", "  #  include \"Platform/Core/Object.h\"\n"},
                  {"Platform/Physics/Ray.h", "#include \"Platform/Render/Mesh.h\"\n"}},
                 {}},
        TreeCase{"CoreIncludingAModule",
                 {{"Platform/Core/Backend.cpp", "#include \"Platform/Core/Backend.h\"\n\n"
                                                "#include \"Platform/Render/Texture2D.h\"\n"},
                  {"Platform/Core/Backend.h", ObjectHeader}},
                 {"Platform/Core/Backend.cpp:3: includes Platform/Render/Texture2D.h: Core is below Render"}},
        TreeCase{"AModuleIncludingTheHost",
                 {{"Platform/Ads/AdNetworks.h", "#include \"Platform/Host/Host.h\"\n"}},
                 {"Platform/Ads/AdNetworks.h:1: includes Platform/Host/Host.h: Ads is below Host"}},
        TreeCase{
            "OneBackendIncludingAnother",
            {{"Platform/Backends/Sdl/SdlBackend.h",
              "#include \"Platform/Backends/Headless/HeadlessBackend.h\"\n"}},
            {"Platform/Backends/Sdl/SdlBackend.h:1: includes Platform/Backends/Headless/HeadlessBackend.h: "
             "Backends/Sdl and Backends/Headless stand apart"}},
        // Folders of one layer may include each other, but never round in a circle.
        TreeCase{
            "ACircleWithinALayer",
            {{"Platform/Physics/Collider.h", "#include \"Platform/Render/Ray.h\"\n"},
             {"Platform/Render/Ray.h", ObjectHeader},
             {"Platform/Render/Mesh.cpp", "#include <cmath>\n#include \"Platform/Physics/Collider.h\"\n"}},
            {"a circle of includes: Physics -> Render (Platform/Physics/Collider.h:1: includes "
             "Platform/Render/Ray.h) Render -> Physics (Platform/Render/Mesh.cpp:2: includes "
             "Platform/Physics/Collider.h)"}},
        TreeCase{"NativeCodeOutsideItsFiles",
                 {{"Platform/Render/GlTexture.h", "#include <GLES3/gl3.h>\n"},
                  {"Platform/Audio/OpenAlStream.cpp", "#include <AL/al.h>\n"},
                  {"Platform/Render/Texture2D.cpp", "#include \"Platform/Render/GlTexture.h\"\n"},
                  {"Platform/Host/Host.cpp",
                   "#include <SDL2/SDL.h>\n#include \"Platform/Backends/Sdl/SdlBackend.h\"\n"},
                  {"Platform/Backends/Sdl/SdlBackend.h",
                   "#include <SDL2/SDL.h>\n#include \"Platform/Render/GlTexture.h\"\n"}},
                 {"Platform/Host/Host.cpp:1: includes <SDL2/SDL.h>: portable code reaches no native library",
                  "Platform/Host/Host.cpp:2: includes Platform/Backends/Sdl/SdlBackend.h: portable code "
                  "includes no native code",
                  "Platform/Render/Texture2D.cpp:1: includes Platform/Render/GlTexture.h: portable code "
                  "includes no native code"}},
        TreeCase{
            "TheGameIncludedByThePlatform",
            {{"Platform/Ui/Text.cpp", "#include \"Source/SC/Constants.h\"\n"}},
            {"Platform/Ui/Text.cpp:1: includes Source/SC/Constants.h: the platform never includes the game"}},
        TreeCase{
            "AFolderNoLayerLists",
            {{"Platform/Network/Socket.h", "#include \"Platform/Core/Object.h\"\n"},
             {"Platform/Core/Object.h", ObjectHeader},
             {"Platform/Render/Mesh.h", "#include \"Platform/Network/Socket.h\"\n"}},
            {"Platform/Network: a folder that no layer lists",
             "Platform/Render/Mesh.h:1: includes Platform/Network/Socket.h, a folder that no layer lists"}}));

} // namespace
} // namespace LayerTests
