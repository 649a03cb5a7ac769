#pragma once

#include "Source/Engine/Tree.h"
#include "Source/Engine/TreeAddedEvent.h"
#include "Source/Engine/TreeMovedEvent.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Platform {
class Scene;
}

// The board: 25 slots, each empty or holding one tree. Plants, moves, swaps and merges trees and
// announces every change through its two events; it knows nothing of 3D objects.
//
// Random draws (free slots, tree names) use the scene's engine generator and spawned trees are named
// by the scene's clock. GetTreeData and FindMergables hand out scratch containers that the next
// call refills: use the result at once or copy it.
class Forest {
public:
    static constexpr int NumSide = 5;
    static constexpr int NumMaxTrees = 25;

    // An empty slot holds no tree.
    using TreeArray = std::array<std::unique_ptr<Tree>, NumMaxTrees>;
    // A level for each slot in slot order, -1 for an empty slot.
    using LevelArray = std::array<int, NumMaxTrees>;

    // An empty board. The scene must outlive the forest (Game owns it for the scene's life).
    explicit Forest(Platform::Scene& scene);
    Forest(const Forest&) = delete;
    Forest& operator=(const Forest&) = delete;

    int NumTrees() const { return _numTrees; }
    const TreeArray& TreeArr() const { return _treeArr; }

    TreeAddedEvent TreeAddEvent;
    TreeMovedEvent TreeMoveEvent;

    // A drop of the tree in `fromIndex` onto `toIndex`: moves onto an empty slot, merges two trees
    // of one level (two of the highest level swap), swaps trees of different levels. Raises
    // TreeMoveEvent whenever `fromIndex` held a tree.
    void MoveTree(int fromIndex, int toIndex);
    // A level-0 tree in a random free slot; nothing when the board is full.
    void CreateNewTreeAtRandomLocation();
    // The lesson's two level-0 trees in slots 8 and 13. GameError, with nothing planted, when
    // either slot is taken.
    void CreateTutorialTrees();
    // Whether slots 8 and 13 are both free, so that the lesson's trees fit.
    bool HasRoomForTutorialTrees() const;
    // A random free slot, -1 when the board is full.
    int GetRandFreeLocation();
    const LevelArray& GetTreeData();
    // Replaces the whole board by the trees of a level array, without events. An array of another
    // length than 25 is refused (board unchanged); a slot with a level outside 0..25 stays empty.
    void SetTreeData(std::span<const int> treeData);
    // A tree of `level` (0..25) in a random free slot; nothing when the board is full.
    void AddPurchasedTree(int level);
    // Two slots of the first level met twice in slot order: [first slot, second slot].
    std::optional<std::array<int, 2>> FindMergableTrees();
    // Every slot other than `indx` holding a tree of `level`, in slot order.
    const std::vector<int>& FindMergables(int level, int indx);

private:
    void SwapTrees(int fromIndex, int toIndex);
    // GameError when `pos` is taken; the board is then unchanged.
    void AddNewTree(std::unique_ptr<Tree> tr, int pos);
    void MergeTrees(int fromIndex, int toIndex, int newLevel);
    void ShowDiscoveryOfNewHighestLevel(int level);
    std::unique_ptr<Tree> MakeTree(int level, int nameDecimals);
    static bool IsSlot(int index) { return index >= 0 && index < NumMaxTrees; }
    static bool IsLevel(int level) { return level >= 0 && level <= Tree::MaxLevel; }

    Platform::Scene& _scene;
    int _numTrees = 0;
    TreeArray _treeArr;
    std::vector<int> _freeLocations;
    LevelArray _treeLevels{};
    // For each level, the first slot holding it, -1 while none was met.
    std::array<int, Tree::MaxLevel + 1> _mergableDict{};
    std::vector<int> _mergablesList;
};
