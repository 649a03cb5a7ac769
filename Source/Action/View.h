#pragma once

#include "Platform/Assets/Template.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Source/Engine/Forest.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

class TreeComp;

// The 3D board that mirrors the forest: one pooled tree object on every occupied slot. Objects are
// made up front (two of every level), parked out of sight when idle and never destroyed.
class View : public Platform::ComponentOf<View> {
public:
    // Game time in seconds of the last merge shown; 0 until the first merge.
    float LastMergeTime = 0;

    // Lays out a loaded board, without effects.
    void LoadSavedTrees(const Forest::TreeArray& treeArr);
    // Shows the tree the model has just planted at `index`, with the planting burst.
    void AddTree(const Forest::TreeArray& treeArr, int index);
    // Follows a move, merge or swap that the model has already applied.
    void MoveTree(int fromIndex, int toIndex);
    void SwapTrees(int fromIndex, int toIndex);
    void MergeTrees(int fromIndex, int toIndex, int level);

    // An active tree object of `level`: an idle one if there is one, else a new copy.
    TreeComp& GetTreeObj(int level);
    void RecycleTreeObj(TreeComp& treeObj);

    // Whether every slot shows exactly the tree the model has there; logs the first difference.
    bool AssertTreeData(const Forest::TreeArray& treeArr);

    // What stands on a slot (null when nothing does), and the idle objects of a level.
    TreeComp* TreeObjAt(int index) const;
    std::span<const Platform::Ref<TreeComp>> PooledObjs(int level) const;

protected:
    void OnCreate() override;

private:
    static constexpr int CopiesPerLevel = 2;

    void FillPools();
    TreeComp& CopyTemplate(int level);
    void PlaceOnSlot(TreeComp& treeObj, int index);
    Platform::Ref<TreeComp>& Slot(int index);
    std::vector<Platform::Ref<TreeComp>>& PoolOf(int level);

    std::vector<std::vector<Platform::Ref<TreeComp>>> _pooledObjs;
    std::array<Platform::Ref<TreeComp>, Forest::NumMaxTrees> _treeObjs;
    glm::vec3 _awayPos{-999.0f, -999.0f, -999.0f};
    std::vector<std::shared_ptr<Platform::Template>> _loadedTrees;
};
