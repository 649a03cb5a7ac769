#pragma once

#include "Platform/Render/GlTexture.h"

#include <memory>
#include <unordered_map>

namespace Platform {

class Sprite;

// The GL textures of sprites: each decoded sprite is uploaded once, the first time it is asked for,
// and its texture is freed once the sprite itself is gone. Needs a current GL ES 3.0 context for
// its whole life.
class GlTextureCache {
public:
    // The sprite's texture; 0 for a sprite that holds no pixels (loaded headless, header only).
    GLuint TextureOf(const std::shared_ptr<Sprite>& sprite);
    // Frees the textures of sprites that no longer exist.
    void Sweep();

    std::size_t Size() const { return _entries.size(); }
    // Sprites uploaded since the cache was made.
    long Uploads() const { return _uploads; }

private:
    struct Entry {
        std::weak_ptr<Sprite> Owner;
        GlTexture Texture;
    };

    // Keyed by address; the weak owner tells a sprite from a new one at the same address.
    std::unordered_map<const Sprite*, Entry> _entries;
    long _uploads = 0;
};

} // namespace Platform
