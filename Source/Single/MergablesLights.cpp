/*
 * Maps each board slot to the renderer of the light standing on it, then shows or hides those
 * renderers on request. The map is built once at start by walking the scene for tagged objects and
 * asking Helper for the slot nearest to each. Until then it is empty, so lighting does nothing and
 * every slot reads as unlit.
 */
#include "Source/Single/MergablesLights.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Core/Text.h"
#include "Platform/Render/MeshRenderer.h"
#include "Source/Action/Helper.h"

#include <span>

namespace {

constexpr const char* LightTag = "MergablePlace";

// Depth first over active objects, as a tag search finds them.
void CollectTagged(std::span<const std::unique_ptr<Platform::GameObject>> objects,
                   std::vector<Platform::GameObject*>& found) {
    for (const auto& object : objects) {
        // Skipping an object skips its whole subtree too, so a tagged child of an inactive parent
        // gets no entry.
        if (!object->ActiveInHierarchy() || object->BeingDestroyed()) {
            continue;
        }
        if (object->Tag() == LightTag) {
            found.push_back(object.get());
        }
        // A tagged object's children are searched as well, so nested lights are found after their
        // parent.
        CollectTagged(object->Children(), found);
    }
}

} // namespace

void MergablesLights::Register(Platform::ComponentRegistry& registry) {
    registry.Register<MergablesLights>("MergablesLights");
}

MergablesLights* MergablesLights::Find() {
    return Platform::Singleton<MergablesLights>::Find();
}

MergablesLights& MergablesLights::Instance() {
    return Platform::Singleton<MergablesLights>::Instance();
}

void MergablesLights::OnCreate() {
    _mergeLights = {};
    // Reserves room for the whole board up front, so filling the map at start need not rehash it.
    _mergeLights.reserve(NumSlots);
}

void MergablesLights::OnStart() {
    std::vector<Platform::GameObject*> places;
    CollectTagged(Scene().Roots(), places);
    Platform::Log::Warning(Platform::ToText(static_cast<std::int64_t>(places.size())));
    for (Platform::GameObject* place : places) {
        // The slot comes from position alone, so moving a light in the scene can change which slot
        // it serves.
        const int slot = Helper::GetClosestIndexToPos(place->Position(), false);
        auto* rend = place->GetComponent<Platform::MeshRenderer>();
        // The first light found keeps the slot, and try_emplace leaves that entry untouched when
        // another arrives. A place without a renderer still takes its slot, with an empty
        // reference.
        if (!_mergeLights.try_emplace(slot, rend).second) {
            // A second light for one slot could never be told apart: it stays dark.
            Platform::Log::Warning("A second mergable light for slot " + Platform::ToText(slot) +
                                   " stays dark: " + place->Path());
            if (rend != nullptr) {
                rend->SetShown(false);
            }
        }
    }
    Platform::Log::Warning(Platform::ToText(static_cast<std::int64_t>(_mergeLights.size())));
}

void MergablesLights::LightMergables(bool lightUp, const std::vector<int>* lst) {
    if (!lightUp) {
        // Hiding covers every known light and ignores the list, so callers need not remember which
        // ones they lit.
        for (auto& [slot, rend] : _mergeLights) {
            if (rend) {
                rend->SetShown(false);
            }
        }
        return;
    }
    if (lst == nullptr) {
        return;
    }
    // Only adds light: slots lit by an earlier call stay lit unless a call with lightUp false
    // comes between. Slots without a light, or whose renderer is gone, are passed over.
    for (int slot : *lst) {
        auto light = _mergeLights.find(slot);
        if (light != _mergeLights.end() && light->second) {
            light->second->SetShown(true);
        }
    }
}

bool MergablesLights::IsLit(int slot) const {
    auto light = _mergeLights.find(slot);
    return light != _mergeLights.end() && light->second && light->second->Shown();
}
