#pragma once

#include "Platform/Assets/DataAsset.h"
#include "Platform/Assets/Sprite.h"
#include "Platform/Assets/Template.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform {
class AssetLoader;
class ComponentRegistry;
} // namespace Platform

// One level of the tree catalogue: a data asset in "TreeSos" named prefix_suffix (Tree_07), whose
// model "TreePrefabs/PrefabTree_<suffix>" and picture "TreeSprites/PrefabTree_<suffix>" are loaded
// with it. Entries are shared by every user; price and production are read through to the live
// tables, so they are never stale.
class TreeData : public Platform::DataAsset {
public:
    // Set in the asset. A level outside 0..Tree::MaxLevel fails the load of the entry.
    int Level = 0;
    // Free text for whoever edits the catalogue; the game does not show it.
    std::string Description;
    // Filled at load; empty when the path names no asset of that kind.
    std::shared_ptr<Platform::Template> TreePrefab;
    std::shared_ptr<Platform::Sprite> TreeSprite;

    // Makes "TreeData" known to the asset files, with its fields Level and Description.
    static void Register(Platform::ComponentRegistry& registry);

    // The level's display name in the player's language ("tree_07" translated), translated on the
    // first read and kept: a later change of language does not rename a known tree.
    const std::string& Name() const;
    // The current store price of one tree of this level.
    double Price() const;
    // Gold per second of one tree of this level.
    double GoldProduction() const;

    // "TreeSos/Tree_07_Oak" -> "07": the text between the first and a possible second '_' of an
    // asset name; nothing when the name has no '_' or nothing follows it.
    static std::optional<std::string> NameSuffix(const std::string& assetName);

protected:
    void OnLoaded(Platform::AssetLoader& loader) override;

private:
    mutable std::optional<std::string> _name;
};
