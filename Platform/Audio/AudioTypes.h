#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the audio types that templates may name: the component AudioSource.
void RegisterAudioTypes(ComponentRegistry& registry);

} // namespace Platform
