#pragma once

#include "Platform/Assets/Template.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

class AssetLoader;

// Builds a Template from the JSON of a ".prefab.json" file. Each object is
//
//     { "name": "Model",                 // the root's name is its asset name; a child needs one
//       "active": true,                  // default true
//       "tag": "Tree",                   // default "Untagged"
//       "position": [0, 0, 0],           // local; default the origin
//       "rotation": [0, 90, 0],          // local; Euler degrees, turning about Z, then X, then Y;
//                                        // or a quaternion [x, y, z, w]; default none
//       "scale": [1, 1, 1],              // local; default 1
//       "components": [ { "type": "TreeComp", "enabled": true, "GoldPrefab": "@Prefabs/Gold" } ],
//       "children": [ { "name": "Leaves" } ] }
//
// Component fields are those registered with the component registry. Raises AssetError naming the
// file, the object (for a child) and the component and field for anything it cannot use.
class TemplateReader {
public:
    // `label` names the file in messages; "@Path" references load through `loader`.
    static std::shared_ptr<Template> Read(const nlohmann::json& file, const std::string& label,
                                          std::string path, AssetLoader& loader);
};

} // namespace Platform
