/*
 * Picks the sample count for multisampled renderbuffers. SupportedSampleCount asks the current
 * context for each format's list, then CommonSampleCount chooses from the lists without calling
 * GL. No state is kept between calls.
 */
#include "Platform/Render/GlSampleCount.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Platform {

namespace {

bool Lists(std::span<const GLint> counts, GLint count) {
    return std::find(counts.begin(), counts.end(), count) != counts.end();
}

// GL_SAMPLES alone, into a list longer than any driver's: WebGL2 refuses GL_NUM_SAMPLE_COUNTS, and
// GL ES writes at most that many counts and leaves the rest as they were.
std::vector<GLint> ListedCounts(GLenum format) {
    constexpr GLsizei LongestList = 32;
    std::vector<GLint> counts(LongestList, 0);
    glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, LongestList, counts.data());
    // Zeros are the slots GL left untouched, so a format with no counts gives an empty list.
    std::erase(counts, 0);
    return counts;
}

} // namespace

int CommonSampleCount(int wanted, std::span<const GLint> colour, std::span<const GLint> depth) {
    if (wanted <= 1) {
        return 0;
    }
    std::optional<GLint> atMost;
    std::optional<GLint> smallest;
    for (const GLint count : colour) {
        // The lists may be in any order. Wanted 6, colour {8, 4, 2} and depth {4, 2} give 4;
        // wanted 3 with {8, 4} in both falls back to 4.
        if (count <= 1 || (!depth.empty() && !Lists(depth, count))) {
            continue;
        }
        if (count <= wanted && (!atMost || count > *atMost)) {
            atMost = count;
        }
        if (!smallest || count < *smallest) {
            smallest = count;
        }
    }
    return static_cast<int>(atMost.value_or(smallest.value_or(0)));
}

int SupportedSampleCount(int wanted, GLenum colourFormat, GLenum depthFormat) {
    if (wanted <= 1) {
        return 0;
    }
    const std::vector<GLint> colour = ListedCounts(colourFormat);
    const std::vector<GLint> depth =
        depthFormat == GL_NONE ? std::vector<GLint>{} : ListedCounts(depthFormat);
    // CommonSampleCount takes an empty depth list as no depth buffer and would choose by colour
    // alone, so this case must end here.
    if (depthFormat != GL_NONE && depth.empty()) {
        return 0;
    }
    return CommonSampleCount(wanted, colour, depth);
}

} // namespace Platform
