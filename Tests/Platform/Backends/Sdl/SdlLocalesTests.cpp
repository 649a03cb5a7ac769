#include "Platform/Backends/Sdl/SdlLocales.h"

#include <gtest/gtest.h>

#include <string>

namespace Platform {
namespace {

TEST(SdlLocales, ReportsOnlyNamedLocales) {
    // Whatever the machine's languages are, SDL's list comes back whole and freed (the sanitizer
    // sees a leak or a bad free).
    for (const std::string& name : SdlPreferredLocales()) {
        EXPECT_FALSE(name.empty());
        EXPECT_NE(name.front(), '_') << name;
    }
}

} // namespace
} // namespace Platform
