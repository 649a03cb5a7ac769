#pragma once

#include <GLES3/gl3.h>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Reads glGetError after a pass of the renderer and logs each error at error level, naming the pass,
// the step it was in and the error, once for each pass and error: a frame loop that repeats a
// mistake logs it once, not thirty times a second. A driver that refuses a format or a call sets an
// error and otherwise draws black; this is where that shows.
//
// Only debug builds (no NDEBUG) check: glGetError waits for the driver (in a browser, a round trip to
// the GPU process), a cost that Release builds do not pay. The test build is a debug one.
class GlErrorCheck {
public:
    static constexpr bool Enabled =
#ifdef NDEBUG
        false;
#else
        true;
#endif

    // Every error raised since the last check, if checks are enabled. `pass` and `step` are what
    // the log line names ("shadows", "drawing the blob shadows").
    void After(std::string_view pass, std::string_view step) {
        if constexpr (Enabled) {
            Read(pass, step);
        }
    }

    // GL_INVALID_ENUM and the others by name; an unknown code in hexadecimal.
    static std::string Name(GLenum error);

private:
    struct Logged {
        std::string Pass;
        GLenum Error;
    };

    void Read(std::string_view pass, std::string_view step);
    bool Seen(std::string_view pass, GLenum error) const;

    // Few: a handful of passes times a handful of errors.
    std::vector<Logged> _logged;
};

} // namespace Platform
