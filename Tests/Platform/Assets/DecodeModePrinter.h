#pragma once

#include "Platform/Assets/AssetLoader.h"

#include <ostream>

// GoogleTest finds this through the mode's own namespace: tests over both modes name them "Full"
// and "HeaderOnly" rather than showing their bytes. Every test file that prints a mode includes it,
// so that the program has one printer of modes.
namespace Platform {

inline void PrintTo(AssetLoader::DecodeMode mode, std::ostream* out) {
    *out << (mode == AssetLoader::DecodeMode::Full ? "Full" : "HeaderOnly");
}

} // namespace Platform
