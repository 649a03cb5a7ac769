/*
 * Compares a drawn picture with a stored PNG, pixel by pixel, and reports the outcome as a gtest
 * assertion result. The environment is checked first, since in update mode the reference is
 * overwritten and nothing is compared. Otherwise a missing reference, a different size and too
 * many differing pixels each fail, in that order, after the drawn picture has been written to the
 * output folder.
 */
#include "Tests/Support/PictureComparison.h"

#include "Platform/Assets/PngReader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace GroveTests {

namespace {

std::filesystem::path ReferenceFile(const std::string& name) {
    return std::filesystem::path(GROVE_TEST_DATA) / "Pictures" / (name + ".png");
}

bool UpdatingReferences() {
    const char* update = std::getenv("GROVE_UPDATE_PICTURES");
    // Only the exact value "1" switches updating on; an unset variable or another text leaves the
    // comparison in force.
    return update != nullptr && std::string(update) == "1";
}

// Both pictures must have the same size, because the reference is read at the coordinates of the
// drawn one; MatchesReference checks this before it calls.
Platform::Texture2D DifferencePicture(const Platform::Texture2D& actual, const Platform::Sprite& reference,
                                      int perChannel) {
    Platform::Texture2D diff(actual.Width(), actual.Height());
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const glm::u8vec4 a = actual.GetPixel(x, y);
            const glm::u8vec4 r = reference.Pixel(x, y);
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                worst = std::max(worst, std::abs(int(a[c]) - int(r[c])));
            }
            // The sum of three channels divided by 6 is half their average, and 40 lifts it: black
            // becomes 40 and white 765 / 6 + 40 = 167, so the grey fits a byte and stands apart
            // from the pure red.
            const auto faded = static_cast<std::uint8_t>((int(a.x) + int(a.y) + int(a.z)) / 6 + 40);
            diff.SetPixel(x, y,
                          worst > perChannel ? glm::u8vec4(255, 0, 0, 255)
                                             : glm::u8vec4(faded, faded, faded, 255));
        }
    }
    return diff;
}

} // namespace

std::string PictureOutputFolder() {
    return GROVE_TEST_PICTURE_OUTPUT;
}

::testing::AssertionResult MatchesReference(const Platform::Texture2D& actual, const std::string& name,
                                            const PictureTolerance& tolerance) {
    const std::filesystem::path reference = ReferenceFile(name);
    if (UpdatingReferences()) {
        std::filesystem::create_directories(reference.parent_path());
        actual.WritePng(reference);
        return ::testing::AssertionSuccess() << "wrote the reference " << reference;
    }
    const std::filesystem::path folder = PictureOutputFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path actualFile = folder / (name + ".actual.png");
    if (!std::filesystem::exists(reference)) {
        actual.WritePng(actualFile);
        return ::testing::AssertionFailure()
               << "no reference picture " << reference << "; the drawn one is " << actualFile;
    }
    const auto expected = Platform::PngReader::Read(reference, reference.string(), name, true);
    // This must come before the pixel loop, which reads both pictures at the same coordinates.
    if (expected->Width() != actual.Width() || expected->Height() != actual.Height()) {
        actual.WritePng(actualFile);
        return ::testing::AssertionFailure()
               << "the picture is " << actual.Width() << "x" << actual.Height() << ", its reference "
               << expected->Width() << "x" << expected->Height() << "; the drawn one is " << actualFile;
    }
    long differing = 0;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const glm::u8vec4 a = actual.GetPixel(x, y);
            const glm::u8vec4 r = expected->Pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                if (std::abs(int(a[c]) - int(r[c])) > tolerance.PerChannel) {
                    ++differing;
                    // One channel is enough, and leaving here counts the pixel once even if all
                    // four are off.
                    break;
                }
            }
        }
    }
    // With the default tolerance a 540 x 960 picture has 518400 pixels, so up to 2592 of them may
    // differ.
    const double share = double(differing) / (double(actual.Width()) * actual.Height());
    if (share <= tolerance.DifferingShare) {
        return ::testing::AssertionSuccess();
    }
    actual.WritePng(actualFile);
    const std::filesystem::path diffFile = folder / (name + ".diff.png");
    DifferencePicture(actual, *expected, tolerance.PerChannel).WritePng(diffFile);
    std::ostringstream message;
    message << differing << " pixels (" << share * 100.0 << " %) differ from " << reference
            << " by more than " << tolerance.PerChannel << " in a channel (at most "
            << tolerance.DifferingShare * 100.0 << " % may); see " << actualFile << " and " << diffFile;
    return ::testing::AssertionFailure() << message.str();
}

} // namespace GroveTests
