/*
 * Finds a tree object's catalogue entry by the object's name and keeps it; while none is found,
 * each call tries again.
 */
#include "Source/Comps/TreeComp.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"

#include <string>
#include <string_view>

namespace {

std::string WithoutCloneMarks(std::string name) {
    constexpr std::string_view Mark = "(Clone)";
    // Searches again after each removal, so "Oak(Clone)(Clone)" becomes "Oak".
    for (auto at = name.find(Mark); at != std::string::npos; at = name.find(Mark)) {
        name.erase(at, Mark.size());
    }
    return name;
}

} // namespace

const ::TreeData* TreeComp::TreeData() const {
    if (_treeData) {
        return _treeData.get();
    }
    Platform::AssetLoader* assets = Scene().Services().Assets;
    if (assets != nullptr) {
        _treeData = assets->Load<::TreeData>("TreeSos/" + WithoutCloneMarks(GameObject().Name()));
    }
    return _treeData.get();
}
