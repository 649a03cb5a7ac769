#pragma once

#include "Platform/Core/Component.h"

namespace Platform {
class ComponentRegistry;
}

// Marks the store's panel. Its hooks before the first frame and in a frame are the engine's empty
// ones: it overrides none, so that the frame never calls it.
class StoreUi : public Platform::ComponentOf<StoreUi> {
public:
    static void Register(Platform::ComponentRegistry& registry);
};
