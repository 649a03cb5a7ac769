#pragma once

#include "Platform/Render/Texture2D.h"

#include <gtest/gtest.h>
#include <string>

namespace GroveTests {

// How far a drawn picture may stray from its reference: a Mesa update moves edges and gradients by
// a step or two, never the picture.
struct PictureTolerance {
    // A pixel differs when one of its channels is further off than this.
    int PerChannel = 10;
    // The share of differing pixels that still passes.
    double DifferingShare = 0.005;
};

// Compares `actual` with Tests/Data/Pictures/NAME.png. On a mismatch (or a missing reference) it
// writes NAME.actual.png and NAME.diff.png (differing pixels in red over a faded copy) into the
// build's test-pictures folder and names them in the failure. With GROVE_UPDATE_PICTURES=1 in the
// environment it writes the reference instead and passes: how a deliberate change of the look is
// accepted (look at the new picture before committing it).
::testing::AssertionResult MatchesReference(const Platform::Texture2D& actual, const std::string& name,
                                            const PictureTolerance& tolerance = {});

// The folder that failing comparisons write into.
std::string PictureOutputFolder();

} // namespace GroveTests
