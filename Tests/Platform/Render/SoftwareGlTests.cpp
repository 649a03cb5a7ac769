/*
 * Checks SoftwareGl::Names against a table of GL renderer names, each marked with whether it draws
 * on the CPU.
 */
#include "Platform/Render/SoftwareGl.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace {

TEST(SoftwareGlTest, TellsTheRenderersThatDrawOnTheCpu) {
    // Case must not matter, as "LLVMPIPE" shows. "LLVM" alone must not count: a hardware driver
    // names it too, for its shader compiler. Names that tell nothing, such as the empty one, count
    // as hardware.
    const std::vector<std::pair<std::string_view, bool>> renderers{
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         true},
        {"Microsoft Basic Render Driver", true},
        {"Apple Software Renderer", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Adreno (TM) 650", false},
        {"Mali-G78", false},
        {"Apple M1", false},
        {"WebKit WebGL", false},
        {"", false},
    };
    for (const auto& [renderer, software] : renderers) {
        EXPECT_EQ(Platform::SoftwareGl::Names(renderer), software) << renderer;
    }
}

} // namespace
