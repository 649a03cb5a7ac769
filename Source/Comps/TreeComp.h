#pragma once

#include "Platform/Assets/Template.h"
#include "Platform/Core/Component.h"
#include "Source/Action/TreeData.h"

#include <memory>

// The component of every tree object: its catalogue entry, found by the object's name.
//
// Stand-in: the tree object's model, gold label and input link are still to come. It finds the
// catalogue entry the way the tree object does, so that the gold label can read the tree's level.
class TreeComp : public Platform::ComponentOf<TreeComp> {
public:
    // The gold-label template; set in the tree-object template.
    std::shared_ptr<Platform::Template> GoldPrefab;

    // The catalogue entry "TreeSos/<name without (Clone)>", cached once found; null while none is.
    const ::TreeData* TreeData() const;

private:
    mutable std::shared_ptr<::TreeData> _treeData;
};
