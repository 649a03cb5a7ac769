#pragma once

#include "Tools/TreeModels/TreeModel.h"

#include <map>
#include <string>
#include <vector>

namespace TreeModels {

// The asset files of the tree ladder as text: one mesh data asset a level and surface, one object
// template a level, and the shared materials. Numbers are written with at most four decimals by our
// own formatting, so that the same models give the same bytes everywhere.
class TreeAssetFiles {
public:
    // Every file, by its path under the asset folder ("TreeMeshes/TreeMesh_07.json").
    static std::map<std::string, std::string> All();
    // The asset folders that hold nothing but generated files: a file there that All() does not
    // list is stale.
    static std::vector<std::string> OwnedFolders();

    static std::string MeshText(const std::vector<Platform::MeshPart>& parts);
    static std::string TemplateText(const TreeModel& model);
    // "TreeMeshes/TreeMesh_07", "TreeMeshes/TreeMesh_21_Glow": the asset path of a model's layer.
    static std::string MeshAssetPath(int level, TreeSurface surface);
    // "PrefabTree_07".
    static std::string TemplateName(int level);
};

} // namespace TreeModels
