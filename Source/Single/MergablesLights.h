#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Platform {
class ComponentRegistry;
class MeshRenderer;
} // namespace Platform

// The lights of the slots that a picked-up tree could merge with: every object tagged
// "MergablePlace" is the light of the slot it stands on.
class MergablesLights : public Platform::ComponentOf<MergablesLights> {
public:
    static MergablesLights& Instance();
    // The instance, or null when the active scene has none.
    static MergablesLights* Find();

    // With `lightUp`, shows the lights of the slots in `lst` (nothing without a list); without it,
    // hides every light.
    void LightMergables(bool lightUp, const std::vector<int>* lst);

    // Whether the light of `slot` is showing; false for a slot without one.
    bool IsLit(int slot) const;

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static constexpr std::size_t NumSlots = 25;

    std::unordered_map<std::int32_t, Platform::Ref<Platform::MeshRenderer>> _mergeLights;
};
