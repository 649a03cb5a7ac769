#pragma once

#include "Platform/Core/Component.h"
#include "Source/Engine/Forest.h"

#include <array>
#include <utility>
#include <vector>

// The 3D board that mirrors the forest.
//
// Stand-in: the pooled tree objects, effects and sounds are still to come. It keeps the levels it
// was asked to show and the moves it was told of, so that scenes can see what reached the view.
class View : public Platform::ComponentOf<View> {
public:
    // Game time in seconds of the last merge shown; 0 until the first merge.
    float LastMergeTime = 0;

    // Lays out a loaded board, without effects.
    void LoadSavedTrees(const Forest::TreeArray& treeArr);
    // Shows the tree the model has just planted at `index`.
    void AddTree(const Forest::TreeArray& treeArr, int index);
    // Follows a move, merge or swap that the model has already applied.
    void MoveTree(int fromIndex, int toIndex);

    // The level shown on each slot as laid out by LoadSavedTrees and AddTree (-1 where nothing
    // is shown); moves are only recorded.
    const Forest::LevelArray& ShownLevels() const { return _shownLevels; }
    int LoadSavedTreesCalls() const { return _loadSavedTreesCalls; }
    const std::vector<int>& AddedSlots() const { return _addedSlots; }
    const std::vector<std::pair<int, int>>& Moves() const { return _moves; }

private:
    static Forest::LevelArray EmptyBoard();
    static int LevelAt(const Forest::TreeArray& treeArr, int index);

    Forest::LevelArray _shownLevels = EmptyBoard();
    int _loadSavedTreesCalls = 0;
    std::vector<int> _addedSlots;
    std::vector<std::pair<int, int>> _moves;
};
