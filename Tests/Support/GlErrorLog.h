#pragma once

#include "Platform/Core/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GroveTests {

// The lines of the renderer's GL error check that `log` caught.
std::vector<std::string> GlErrorLines(const Platform::LogCapture& log);

// Success when `log` caught no GL error; otherwise the failure lists them.
::testing::AssertionResult NoGlErrorLogged(const Platform::LogCapture& log);

} // namespace GroveTests
