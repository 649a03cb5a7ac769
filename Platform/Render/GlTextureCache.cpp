/*
 * Uploads a sprite's pixels at the first request and answers later ones from the map. Entries hold
 * weak references, so the cache keeps no sprite alive, and erasing an entry deletes its texture.
 */
#include "Platform/Render/GlTextureCache.h"

#include "Platform/Assets/Sprite.h"

namespace Platform {

namespace {

// Compares the control blocks, not the addresses, so it still works when the held sprite has
// expired.
bool SameOwner(const std::weak_ptr<Sprite>& held, const std::shared_ptr<Sprite>& sprite) {
    return !held.owner_before(sprite) && !sprite.owner_before(held);
}

} // namespace

GLuint GlTextureCache::TextureOf(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || !sprite->Decoded()) {
        return 0;
    }
    const auto found = _entries.find(sprite.get());
    if (found != _entries.end()) {
        if (SameOwner(found->second.Owner, sprite)) {
            return found->second.Texture.Id();
        }
        // A sprite that died and one made since at its address.
        _entries.erase(found);
    }
    Entry entry{sprite, GlTexture::PremultipliedRgba(sprite->Width(), sprite->Height(), sprite->Pixels())};
    ++_uploads;
    return _entries.emplace(sprite.get(), std::move(entry)).first->second.Texture.Id();
}

void GlTextureCache::Sweep() {
    std::erase_if(_entries, [](const auto& pair) { return pair.second.Owner.expired(); });
}

} // namespace Platform
