/*
 * Mirrors the model's tree array with scene objects, one reference per slot, taken from per-level
 * pools and parked there again. OnCreate loads the templates and fills the pools, so it has to run
 * before a tree can be shown. Loading and planting read levels from the model's array, while
 * MoveTree reads them from the shown objects, so it relies on the slots still matching the board
 * as it was before the move. AssertTreeData compares the two sides without changing either.
 */
#include "Source/Action/View.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Text.h"
#include "Source/Action/ParticleEffects.h"
#include "Source/Action/TreeData.h"
#include "Source/Comps/TreeComp.h"
#include "Source/Engine/Tree.h"
#include "Source/SC/S.h"
#include "Source/Single/AudioManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using Platform::Log;
using Platform::ToText;

constexpr const char* TreesFolder = "Trees";
// A reservation that spares a pool from regrowing, not a limit: recycling still appends to a pool
// that already holds this many.
constexpr int MaxPooledPerLevel = Forest::NumMaxTrees;

// "_000", "_001", ...: at least three digits after the underscore.
std::string CopySuffix(int counter) {
    // Room for the underscore, the 11 characters of the longest 32-bit int and the terminator. 7
    // gives "_007", 1234 gives "_1234".
    char text[16];
    std::snprintf(text, sizeof text, "_%03d", counter);
    return text;
}

std::string Describe(const TreeComp* treeObj) {
    return treeObj != nullptr ? treeObj->GameObject().Name() : "null";
}

std::string Describe(const std::unique_ptr<Tree>& tree) {
    return tree ? "Tree " + tree->Name() + " of level " + ToText(tree->Level()) : "null";
}

} // namespace

void View::OnCreate() {
    _treeObjs = {};
    _pooledObjs.clear();
    // A template's position in this list is its tree level, so the order in which they are loaded
    // decides what each level looks like. FillPools counts the list and must come after it.
    _loadedTrees = Scene().Assets().LoadAll<Platform::Template>(TreesFolder);
    FillPools();
}

void View::FillPools() {
    // Runs on across the levels: with two copies each, level 0 gets _000 and _001, level 1 gets
    // _002 and _003.
    int counter = 0;
    for (int level = 0; level < static_cast<int>(_loadedTrees.size()); ++level) {
        // Every level gets its pool here, in order, which is what lets a level serve as the index
        // into _pooledObjs.
        _pooledObjs.emplace_back().reserve(MaxPooledPerLevel);
        for (int copy = 0; copy < CopiesPerLevel; ++copy) {
            TreeComp& treeObj = CopyTemplate(level);
            Platform::GameObject& object = treeObj.GameObject();
            object.SetActive(false);
            object.SetName(object.Name() + CopySuffix(counter));
            ++counter;
            _pooledObjs.back().emplace_back(treeObj);
        }
    }
}

TreeComp& View::CopyTemplate(int level) {
    if (level < 0 || level >= static_cast<int>(_loadedTrees.size())) {
        throw Platform::GameError("There is no tree-object template for level " + ToText(level));
    }
    // The quaternion is w first, so this is no rotation. The copy starts at the parking place and
    // stays out of sight until PlaceOnSlot moves it.
    Platform::GameObject& copy = Scene().Instantiate(_loadedTrees[static_cast<std::size_t>(level)]->Root(),
                                                     _awayPos, glm::quat(1, 0, 0, 0), &GameObject());
    auto* treeObj = copy.GetComponent<TreeComp>();
    if (treeObj == nullptr) {
        throw Platform::GameError("The tree-object template " + copy.Name() + " has no TreeComp");
    }
    return *treeObj;
}

std::vector<Platform::Ref<TreeComp>>& View::PoolOf(int level) {
    if (level < 0 || level >= static_cast<int>(_pooledObjs.size())) {
        throw Platform::GameError("There is no pool for tree level " + ToText(level));
    }
    return _pooledObjs[static_cast<std::size_t>(level)];
}

// Hands out the reference itself, so callers can reset or refill the slot through it. A bad index
// throws here, before anything is changed.
Platform::Ref<TreeComp>& View::Slot(int index) {
    if (index < 0 || index >= Forest::NumMaxTrees) {
        throw Platform::GameError("index no: " + ToText(index) + " is null");
    }
    return _treeObjs[static_cast<std::size_t>(index)];
}

// Unlike Slot, an index off the board gives null instead of throwing, the same answer as for an
// empty slot.
TreeComp* View::TreeObjAt(int index) const {
    if (index < 0 || index >= Forest::NumMaxTrees) {
        return nullptr;
    }
    return _treeObjs[static_cast<std::size_t>(index)].Get();
}

std::span<const Platform::Ref<TreeComp>> View::PooledObjs(int level) const {
    if (level < 0 || level >= static_cast<int>(_pooledObjs.size())) {
        return {};
    }
    return _pooledObjs[static_cast<std::size_t>(level)];
}

TreeComp& View::GetTreeObj(int level) {
    std::vector<Platform::Ref<TreeComp>>& pool = PoolOf(level);
    TreeComp* treeObj = nullptr;
    // A pooled object destroyed behind the view's back (a scene closing) is dropped, not reused.
    while (treeObj == nullptr && !pool.empty()) {
        treeObj = pool.back().Get();
        // Removed whether or not it is still alive, so an object in use is no longer listed and
        // cannot be handed to a second slot.
        pool.pop_back();
    }
    if (treeObj == nullptr) {
        treeObj = &CopyTemplate(level);
    }
    treeObj->GameObject().SetActive(true);
    return *treeObj;
}

// Leaves the slot's reference alone: a caller that recycles a shown object has to reset its slot
// too, as MergeTrees does.
void View::RecycleTreeObj(TreeComp& treeObj) {
    // Checked before the object is touched: an object that fits no pool stays as it is, not parked
    // in none.
    const TreeData* data = treeObj.TreeData();
    if (data == nullptr) {
        Log::Error("Tree Data is null: " + treeObj.GameObject().Name() + " is not recycled");
        return;
    }
    if (data->Level < 0 || data->Level >= static_cast<int>(_pooledObjs.size())) {
        Log::Error("There is no pool for tree level " + ToText(data->Level) + ": " +
                   treeObj.GameObject().Name() + " is not recycled");
        return;
    }
    std::vector<Platform::Ref<TreeComp>>& pool = _pooledObjs[static_cast<std::size_t>(data->Level)];
    treeObj.GameObject().SetActive(false);
    treeObj.GameObject().SetPosition(_awayPos);
    // An object listed twice would later be handed out for two slots at once, so a repeated
    // recycle adds nothing.
    if (std::find(pool.begin(), pool.end(), &treeObj) == pool.end()) {
        pool.emplace_back(treeObj);
    }
}

void View::PlaceOnSlot(TreeComp& treeObj, int index) {
    // Replaces the slot's reference without recycling what it held, so the slot should be empty or
    // already cleared.
    Slot(index) = &treeObj;
    treeObj.GameObject().SetPosition(S::IndexToPosition(index));
}

// Fills slots but clears none, so it expects an empty board. Null entries and trees of level -1
// get no object.
void View::LoadSavedTrees(const Forest::TreeArray& treeArr) {
    for (int i = 0; i < Forest::NumMaxTrees; ++i) {
        const std::unique_ptr<Tree>& tree = treeArr[static_cast<std::size_t>(i)];
        if (!tree || tree->Level() == -1) {
            continue;
        }
        PlaceOnSlot(GetTreeObj(tree->Level()), i);
    }
}

void View::AddTree(const Forest::TreeArray& treeArr, int index) {
    // Called only for its range check, which must throw before the index is used on the model's
    // array.
    Slot(index);
    const std::unique_ptr<Tree>& tree = treeArr[static_cast<std::size_t>(index)];
    if (!tree) {
        throw Platform::GameError("index no: " + ToText(index) + " is null");
    }
    PlaceOnSlot(GetTreeObj(tree->Level()), index);
    ParticleEffects::Instance().PlayAddTreeParticleEffect(S::IndexToPosition(index));
}

// An empty target takes the tree as it is. Otherwise two trees of level 3 merge into one of level
// 4, levels 3 and 5 swap, and a pair at Tree::MaxLevel swaps because it has no next level.
void View::MoveTree(int fromIndex, int toIndex) {
    Platform::Ref<TreeComp>& from = Slot(fromIndex);
    Platform::Ref<TreeComp>& to = Slot(toIndex);
    if (!from) {
        Log::Error("From index is null");
        throw Platform::GameError("index no: " + ToText(fromIndex) + " is null");
    }
    if (!to) {
        // The object is held by reference first, since resetting the slot empties the only handle
        // used here to reach it.
        TreeComp& moved = *from;
        from.Reset();
        PlaceOnSlot(moved, toIndex);
        return;
    }
    const TreeData* fromData = from->TreeData();
    const TreeData* toData = to->TreeData();
    if (fromData == nullptr || toData == nullptr) {
        throw Platform::GameError("Tree Data is null");
    }
    const int fromLevel = fromData->Level;
    const int toLevel = toData->Level;
    // Tested before the levels: a tree always equals its own level and would otherwise go on to
    // the merge. Setting the position puts a dragged tree back on its slot.
    if (fromIndex == toIndex) {
        Log::Warning("Same tree");
        from->GameObject().SetPosition(S::IndexToPosition(fromIndex));
    } else if (fromLevel != toLevel || fromLevel >= Tree::MaxLevel) {
        SwapTrees(fromIndex, toIndex);
    } else {
        MergeTrees(fromIndex, toIndex, fromLevel);
    }
}

void View::SwapTrees(int fromIndex, int toIndex) {
    Log::Warning("View swapping trees: " + ToText(fromIndex) + " -> " + ToText(toIndex));
    Platform::Ref<TreeComp>& from = Slot(fromIndex);
    Platform::Ref<TreeComp>& to = Slot(toIndex);
    if (!from || !to) {
        throw Platform::GameError("index no: " + ToText(!from ? fromIndex : toIndex) + " is null");
    }
    // Both positions are copied before either object moves, or the second would be given a place
    // already overwritten.
    const glm::vec3 fromPos = from->GameObject().Position();
    const glm::vec3 toPos = to->GameObject().Position();
    std::swap(from, to);
    // After the exchange `from` refers to the tree that stood on toIndex, so it takes the first
    // tree's place.
    from->GameObject().SetPosition(fromPos);
    to->GameObject().SetPosition(toPos);
    Log::Warning("View Swap complete");
}

void View::MergeTrees(int fromIndex, int toIndex, int level) {
    if (fromIndex == toIndex) {
        return;
    }
    Log::Warning("View merging trees");
    Platform::Ref<TreeComp>& from = Slot(fromIndex);
    Platform::Ref<TreeComp>& to = Slot(toIndex);
    if (!from || !to) {
        throw Platform::GameError("index no: " + ToText(!from ? fromIndex : toIndex) + " is null");
    }
    // Recycling needs the objects, so it comes before the slots are reset. For two trees of level
    // 2, both go to pool 2, one of level 3 appears on toIndex and fromIndex stays empty.
    RecycleTreeObj(*from);
    RecycleTreeObj(*to);
    from.Reset();
    to.Reset();
    TreeComp& merged = GetTreeObj(level + 1);
    PlaceOnSlot(merged, toIndex);
    merged.SwellIn();
    const glm::vec3 position = S::IndexToPosition(toIndex);
    AudioManager::Instance().PlayMergeSound();
    StartRoutine(ParticleEffects::Instance().PlayMergeParticleEffect(position, merged.Colours()));
    LastMergeTime = static_cast<float>(Scene().Time().GameTime());
}

bool View::AssertTreeData(const Forest::TreeArray& treeArr) {
    for (int i = 0; i < Forest::NumMaxTrees; ++i) {
        const std::unique_ptr<Tree>& tree = treeArr[static_cast<std::size_t>(i)];
        const TreeComp* treeObj = _treeObjs[static_cast<std::size_t>(i)].Get();
        if (tree && treeObj == nullptr) {
            Log::Warning(Describe(tree));
            Log::Warning(Describe(treeObj));
            return false;
        }
        if (tree && treeObj != nullptr) {
            const TreeData* data = treeObj->TreeData();
            // An object without data counts as level -1, so it fails the comparison with a tree of
            // level 0 or above.
            const int shownLevel = data != nullptr ? data->Level : -1;
            if (tree->Level() != shownLevel) {
                Log::Warning(ToText(tree->Level()));
                Log::Warning(ToText(shownLevel));
                return false;
            }
        }
        if (!tree && treeObj != nullptr) {
            Log::Warning(Describe(tree));
            Log::Warning(Describe(treeObj));
            return false;
        }
    }
    return true;
}
