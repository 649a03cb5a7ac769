#include "Platform/Render/GlErrorCheck.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <cstdio>

namespace Platform {

namespace {

// GL keeps one flag per kind of error, so a few reads empty it; a lost context on some drivers
// answers an error for ever, which this bound stops.
constexpr int MostErrorsRead = 8;

} // namespace

std::string GlErrorCheck::Name(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default: {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(error));
        return code;
    }
    }
}

void GlErrorCheck::Read(std::string_view pass, std::string_view step) {
    for (int read = 0; read < MostErrorsRead; ++read) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            return;
        }
        if (Seen(pass, error)) {
            continue;
        }
        _logged.push_back({std::string(pass), error});
        std::string line("GL error ");
        line.append(Name(error)).append(" in pass \"").append(pass).append("\", after ").append(step);
        line.append(" (logged once for this pass and error)");
        Log::Error(line);
    }
}

bool GlErrorCheck::Seen(std::string_view pass, GLenum error) const {
    return std::any_of(_logged.begin(), _logged.end(),
                       [&](const Logged& logged) { return logged.Error == error && logged.Pass == pass; });
}

} // namespace Platform
