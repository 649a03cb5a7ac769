#pragma once

#include <GLES3/gl3.h>
#include <span>

namespace Platform {

// Multisampling of a framebuffer whose colour and depth renderbuffers must have the same number of
// samples, or it is incomplete. GL ES 3.0 allocates "at least" the asked-for count, rounded up to
// one that the format supports, and formats may support different counts (GL_MAX_SAMPLES is only
// the largest of all): so the count is one that both formats list.

// The largest count in both lists that is at most `wanted`, else the smallest in both (GL would
// round up to one anyway); 0 (no multisampling) when `wanted` is 1 or less or the lists share none.
// `depth` empty: no depth buffer, the colour's list alone.
int CommonSampleCount(int wanted, std::span<const GLint> colour, std::span<const GLint> depth);

// CommonSampleCount over what the current context lists for those formats (GL_NONE: no depth).
int SupportedSampleCount(int wanted, GLenum colourFormat, GLenum depthFormat);

} // namespace Platform
