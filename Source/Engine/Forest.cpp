/*
 * Keeps the slots, which own their trees, and the tree count in step. Single trees are planted
 * through AddNewTree, which counts them and raises TreeAddEvent; drops go through MoveTree, which
 * raises TreeMoveEvent once the board has changed. SetTreeData bypasses both, writes the slots
 * directly and counts afresh. A merge also reports a new highest level to GameData and Discover.
 */
#include "Source/Engine/Forest.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Text.h"
#include "Source/Action/GameData.h"
#include "Source/Ext/DecimalFormat.h"
#include "Source/Single/Discover.h"

#include <string>
#include <utility>

using Platform::Log;
using Platform::ToText;

namespace {

constexpr int TutorialSlot1 = 8;
constexpr int TutorialSlot2 = 13;
// Names of merged and of restored trees: a random fraction with this many
// decimals at most.
constexpr int MergedNameDecimals = 10;
constexpr int RestoredNameDecimals = 6;
// Purchased trees are named by a random integer below this.
constexpr int PurchasedNameBound = 2147483647;

} // namespace

Forest::Forest(Platform::Scene& scene) : _scene(scene) {
    _mergableDict.fill(-1);
    // Both lists hold at most one entry per slot, so with this room they do not grow later.
    _mergablesList.reserve(NumMaxTrees);
    _freeLocations.reserve(NumMaxTrees);
    _treeLevels.fill(-1);
}

void Forest::MoveTree(int fromIndex, int toIndex) {
    Log::Info("Moving tree from index: " + ToText(fromIndex) + " to index: " + ToText(toIndex));
    if (!IsSlot(fromIndex) || !IsSlot(toIndex)) {
        Log::Warning("No slot at index: " + ToText(IsSlot(fromIndex) ? toIndex : fromIndex));
        return;
    }
    // These refer to the slots, not to the trees, so after a move or merge they show what the
    // slots hold then.
    const std::unique_ptr<Tree>& from = _treeArr[fromIndex];
    const std::unique_ptr<Tree>& to = _treeArr[toIndex];
    if (!from) {
        Log::Info("No tree at index: " + ToText(fromIndex));
        return;
    }
    // Tested before the levels: a tree dropped on its own slot has its own level, and MergeTrees
    // would replace it and then empty that same slot. The event is still raised.
    if (fromIndex == toIndex) {
        Log::Warning("Same indices!");
    } else if (!to) {
        _treeArr[toIndex] = std::move(_treeArr[fromIndex]);
    } else if (from->Level() == to->Level()) {
        Log::Info("Merging trees");
        const int newLevel = to->Level() + 1;
        // Two trees of level 24 make one of 25; two of level 25 would make 26, which does not
        // exist, so they swap.
        if (newLevel > Tree::MaxLevel) {
            SwapTrees(fromIndex, toIndex);
        } else {
            MergeTrees(fromIndex, toIndex, newLevel);
        }
    } else {
        Log::Warning("Swapping trees");
        SwapTrees(fromIndex, toIndex);
    }
    TreeMoveEvent.Invoke(fromIndex, toIndex);
}

void Forest::MergeTrees(int fromIndex, int toIndex, int newLevel) {
    ShowDiscoveryOfNewHighestLevel(newLevel);
    // The merged tree is a new object with a new name, and both old ones are destroyed: pointers
    // to either are invalid from here on. Two trees go and one comes, hence one less in the count.
    _treeArr[toIndex] = MakeTree(newLevel, MergedNameDecimals);
    _treeArr[fromIndex].reset();
    --_numTrees;
}

void Forest::ShowDiscoveryOfNewHighestLevel(int level) {
    GameData& gameData = GameData::Instance();
    // Only merges come here; purchased and restored trees do not raise the highest level. A level
    // already reached shows no card.
    if (level > gameData.GetLastUnlockedTree()) {
        Discover::Instance().ShowDiscoverCard(level);
        gameData.SetLastUnlockedTree(level);
    }
}

std::unique_ptr<Tree> Forest::MakeTree(int level, int nameDecimals) {
    // Each tree made here takes one draw from the scene's generator, so restoring a board shifts
    // the draws that follow.
    const double fraction = _scene.Random().Value();
    return std::make_unique<Tree>(DecimalFormat::Format(fraction, nameDecimals), level);
}

void Forest::SwapTrees(int fromIndex, int toIndex) {
    std::swap(_treeArr[fromIndex], _treeArr[toIndex]);
}

void Forest::CreateNewTreeAtRandomLocation() {
    const int pos = GetRandFreeLocation();
    if (pos == -1) {
        Log::Info("No free locations");
        return;
    }
    AddNewTree(std::make_unique<Tree>(Tree::CreateRandomTree(_scene.Clock().NowTicks())), pos);
}

bool Forest::HasRoomForTutorialTrees() const {
    return !_treeArr[TutorialSlot1] && !_treeArr[TutorialSlot2];
}

void Forest::CreateTutorialTrees() {
    // Both slots are tested before the first tree is planted; AddNewTree alone would throw at the
    // second with the first already standing.
    if (!HasRoomForTutorialTrees()) {
        throw Platform::GameError("Forest position is occuppied");
    }
    AddNewTree(std::make_unique<Tree>("tut_1", 0), TutorialSlot1);
    AddNewTree(std::make_unique<Tree>("tut_2", 0), TutorialSlot2);
}

void Forest::AddNewTree(std::unique_ptr<Tree> tr, int pos) {
    // The position must be a slot and the tree not null: neither is checked here. The event comes
    // last, so listeners find the tree in place and counted.
    if (_treeArr[pos]) {
        throw Platform::GameError("Forest position is occuppied");
    }
    Log::Info("Adding new tree at pos: " + ToText(pos) + " with level: " + ToText(tr->Level()));
    _treeArr[pos] = std::move(tr);
    ++_numTrees;
    TreeAddEvent.Invoke(pos);
}

int Forest::GetRandFreeLocation() {
    if (_numTrees > NumMaxTrees - 1) {
        return -1;
    }
    _freeLocations.clear();
    for (int i = 0; i < NumMaxTrees; ++i) {
        if (!_treeArr[i]) {
            _freeLocations.push_back(i);
        }
    }
    if (_freeLocations.empty()) {
        return -1;
    }
    // With only slots 3, 7 and 20 free the list is [3, 7, 20] and a draw of 1 gives slot 7.
    // Drawing from the list needs one draw however full the board is.
    const int k = _scene.Random().Range(0, static_cast<int>(_freeLocations.size()));
    return _freeLocations[static_cast<std::size_t>(k)];
}

const Forest::LevelArray& Forest::GetTreeData() {
    for (int i = 0; i < NumMaxTrees; ++i) {
        _treeLevels[i] = _treeArr[i] ? _treeArr[i]->Level() : -1;
    }
    return _treeLevels;
}

void Forest::SetTreeData(std::span<const int> treeData) {
    // Tested before any slot is touched, so a refused array leaves the board whole.
    if (treeData.size() != static_cast<std::size_t>(NumMaxTrees)) {
        Log::Warning("Tree data has " + ToText(static_cast<std::int64_t>(treeData.size())) +
                     " entries instead of " + ToText(NumMaxTrees) + "; the board is kept");
        return;
    }
    int numTrees = 0;
    for (int i = 0; i < NumMaxTrees; ++i) {
        const int level = treeData[static_cast<std::size_t>(i)];
        if (level == -1) {
            _treeArr[i].reset();
            continue;
        }
        // Levels index the 26 entries of _mergableDict in FindMergableTrees, so none out of range
        // may get onto the board.
        if (!IsLevel(level)) {
            Log::Warning("Tree data holds level " + ToText(level) + " at index: " + ToText(i) +
                         "; the slot stays empty");
            _treeArr[i].reset();
            continue;
        }
        _treeArr[i] = MakeTree(level, RestoredNameDecimals);
        ++numTrees;
    }
    _numTrees = numTrees;
}

void Forest::AddPurchasedTree(int level) {
    if (!IsLevel(level)) {
        Log::Warning("No tree of level: " + ToText(level));
        return;
    }
    const int pos = GetRandFreeLocation();
    if (pos == -1) {
        Log::Info("No free locations");
        return;
    }
    const int name = _scene.Random().Range(0, PurchasedNameBound);
    AddNewTree(std::make_unique<Tree>(std::to_string(name), level), pos);
}

std::optional<std::array<int, 2>> Forest::FindMergableTrees() {
    _mergableDict.fill(-1);
    for (int i = 0; i < NumMaxTrees; ++i) {
        if (!_treeArr[i]) {
            continue;
        }
        // Levels 2, 0, empty, 0, 2 in slots 0 to 4 give [1, 3]: the second 0 is met before the
        // second 2. One pass is enough.
        int& first = _mergableDict[static_cast<std::size_t>(_treeArr[i]->Level())];
        if (first != -1) {
            return std::array<int, 2>{first, i};
        }
        first = i;
    }
    return std::nullopt;
}

const std::vector<int>& Forest::FindMergables(int level, int indx) {
    _mergablesList.clear();
    for (int i = 0; i < NumMaxTrees; ++i) {
        // The slot itself is left out so that a tree is not its own partner; an index outside the
        // board, such as -1, leaves out none.
        if (i != indx && _treeArr[i] && _treeArr[i]->Level() == level) {
            _mergablesList.push_back(i);
        }
    }
    return _mergablesList;
}
