/*
 * Keeps one AL buffer per clip, so that a clip is uploaded at its first play and later plays share
 * the result. BufferOf searches the entries and calls Upload on a miss; 0 stands for a clip that
 * cannot sound, and is remembered like a buffer, so a failed upload is not tried again while its
 * entry stays.
 */
#include "Platform/Audio/OpenAlBufferCache.h"

#include "Platform/Assets/AudioClip.h"
#include "Platform/Audio/OpenAlErrorLog.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Platform {

namespace {

// Equal when neither owner orders before the other. This compares ownership, not addresses, so a
// new clip at a freed clip's address does not match the old entry.
bool SameClip(const std::weak_ptr<const AudioClip>& held, const std::shared_ptr<const AudioClip>& clip) {
    return !held.owner_before(clip) && !clip.owner_before(held);
}

} // namespace

ALenum OpenAlBufferCache::SampleFormat(int channels) {
    switch (channels) {
    case 1:
        return AL_FORMAT_MONO16;
    case 2:
        return AL_FORMAT_STEREO16;
    default:
        return 0;
    }
}

ALuint OpenAlBufferCache::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    const auto found = std::find_if(_entries.begin(), _entries.end(),
                                    [&clip](const Entry& entry) { return SameClip(entry.Clip, clip); });
    if (found != _entries.end()) {
        return found->Buffer;
    }
    // A clip that cannot sound keeps an entry too, so that its warning is given once.
    const ALuint buffer = Upload(*clip);
    _entries.push_back({clip, buffer});
    return buffer;
}

ALuint OpenAlBufferCache::Upload(const AudioClip& clip) {
    const std::string key = "clip " + clip.Path();
    if (!clip.Decoded()) {
        _errors.WarnOnce(key,
                         "audio clip " + clip.Path() + " stays silent: it was loaded without its samples");
        return 0;
    }
    const ALenum format = SampleFormat(clip.Channels());
    if (format == 0) {
        _errors.WarnOnce(key, "audio clip " + clip.Path() + " stays silent: it has " +
                                  std::to_string(clip.Channels()) +
                                  " channels, and only mono and stereo play");
        return 0;
    }
    const std::size_t bytes = clip.Samples().size_bytes();
    // The size is passed as a signed ALsizei, which a larger count would overflow. With 32 bits,
    // 16-bit stereo at 44100 Hz (176400 bytes a second) reaches the limit after about 3.4 hours.
    if (bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max())) {
        _errors.WarnOnce(key,
                         "audio clip " + clip.Path() + " stays silent: it is too long to hold in one buffer");
        return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!_errors.Check("alGenBuffers")) {
        return 0;
    }
    alBufferData(buffer, format, clip.Samples().data(), static_cast<ALsizei>(bytes), clip.SampleRate());
    if (!_errors.Check("alBufferData")) {
        // The name already exists here and no entry will hold it, so it would leak.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

// AL refuses to delete a buffer still attached to a source, so sources must let go of it first.
void OpenAlBufferCache::Delete(ALuint buffer) {
    alDeleteBuffers(1, &buffer);
    _errors.Check("alDeleteBuffers");
}

void OpenAlBufferCache::Clear() {
    for (const Entry& entry : _entries) {
        if (entry.Buffer != 0) {
            alDeleteBuffers(1, &entry.Buffer);
        }
    }
    _errors.Check("alDeleteBuffers");
    _entries.clear();
}

} // namespace Platform
