#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console would only bury gtest's own report.
    Platform::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
