#pragma once

#include "Platform/Core/Component.h"

namespace Platform {
class ComponentRegistry;
}

// On a text label whose text, as the scene sets it, is a key of the translation table: before the
// label's first frame the key gives way to its text in the player's language.
class Translate : public Platform::ComponentOf<Translate> {
public:
    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnStart() override;
};
