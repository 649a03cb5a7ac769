/*
 * Passes the registry on to AudioSource, which registers its own fields.
 */
#include "Platform/Audio/AudioTypes.h"

#include "Platform/Audio/AudioSource.h"

namespace Platform {

void RegisterAudioTypes(ComponentRegistry& registry) {
    AudioSource::Register(registry);
}

} // namespace Platform
