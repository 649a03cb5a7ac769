/*
 * Turns the error flag that AL keeps into a yes or no for the caller and, through one list of keys
 * already said, into at most one warning a key.
 */
#include "Platform/Audio/OpenAlErrorLog.h"

#include "Platform/Core/Log.h"

#include <AL/al.h>

#include <algorithm>

namespace Platform {

namespace {

std::string_view ErrorName(ALenum error) {
    switch (error) {
    case AL_INVALID_NAME:
        return "AL_INVALID_NAME";
    case AL_INVALID_ENUM:
        return "AL_INVALID_ENUM";
    case AL_INVALID_VALUE:
        return "AL_INVALID_VALUE";
    case AL_INVALID_OPERATION:
        return "AL_INVALID_OPERATION";
    case AL_OUT_OF_MEMORY:
        return "AL_OUT_OF_MEMORY";
    default:
        return "an unknown OpenAL error";
    }
}

} // namespace

bool OpenAlErrorLog::Check(std::string_view call) {
    // Reading the flag also clears it, so an error left by an earlier unchecked call is blamed on
    // this one.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        return true;
    }
    WarnOnce(call, std::string("OpenAL: ") + std::string(call) + " failed with " +
                       std::string(ErrorName(error)) + " (said once; sound may be missing)");
    return false;
}

void OpenAlErrorLog::WarnOnce(std::string_view key, std::string_view text) {
    if (std::find(_said.begin(), _said.end(), key) != _said.end()) {
        return;
    }
    // Kept as a string of its own, so the key's text need not outlive the call.
    _said.emplace_back(key);
    Log::Warning(text);
}

} // namespace Platform
