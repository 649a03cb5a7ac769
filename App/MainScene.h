#pragma once

namespace Platform {
class ComponentRegistry;
class Scene;
} // namespace Platform

// The game's one scene: the objects and components that make up a run of Grove.
class MainScene {
public:
    // Makes the game's component and data asset types known to the asset files.
    static void RegisterTypes(Platform::ComponentRegistry& registry);
    // Adds the game's objects to an empty scene, which then is ready to start.
    static void Build(Platform::Scene& scene);
};
