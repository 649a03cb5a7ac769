#pragma once

#include <AL/al.h>

#include <memory>
#include <vector>

namespace Platform {

class AudioClip;
class OpenAlErrorLog;

// The AL buffers of decoded clips: each clip's samples are uploaded once, at its first play, and
// freed once nobody holds the clip any more. Entries are keyed by the clip's ownership (a weak
// pointer), so a new clip at a freed clip's address is never taken for it. Needs its device's
// context current.
class OpenAlBufferCache {
public:
    explicit OpenAlBufferCache(OpenAlErrorLog& errors) : _errors(errors) {}
    OpenAlBufferCache(const OpenAlBufferCache&) = delete;
    OpenAlBufferCache& operator=(const OpenAlBufferCache&) = delete;

    // The AL sample format of 16-bit samples with `channels` channels; 0 for one AL cannot take.
    static ALenum SampleFormat(int channels);

    // The buffer of the clip's samples; 0 for a clip that cannot sound here (the log says why, once
    // a clip).
    ALuint BufferOf(const std::shared_ptr<const AudioClip>& clip);
    // Frees the buffers of clips that are gone, each after `release(buffer)` has taken it off every
    // source (their voices have ended: a voice holds its clip).
    template <typename Release>
    void ForgetGoneClips(Release release) {
        std::erase_if(_entries, [&](const Entry& entry) {
            if (!entry.Clip.expired()) {
                return false;
            }
            if (entry.Buffer != 0) {
                release(entry.Buffer);
                Delete(entry.Buffer);
            }
            return true;
        });
    }
    // Frees every buffer; no source may hold one.
    void Clear();
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const AudioClip> Clip;
        ALuint Buffer;
    };

    ALuint Upload(const AudioClip& clip);
    void Delete(ALuint buffer);

    OpenAlErrorLog& _errors;
    std::vector<Entry> _entries;
};

} // namespace Platform
