#include "Source/Action/View.h"

#include "Platform/Core/GameError.h"

#include <string>

Forest::LevelArray View::EmptyBoard() {
    Forest::LevelArray levels;
    levels.fill(-1);
    return levels;
}

int View::LevelAt(const Forest::TreeArray& treeArr, int index) {
    const auto& tree = treeArr[static_cast<std::size_t>(index)];
    return tree ? tree->Level() : -1;
}

void View::LoadSavedTrees(const Forest::TreeArray& treeArr) {
    ++_loadSavedTreesCalls;
    for (int i = 0; i < Forest::NumMaxTrees; ++i) {
        _shownLevels[static_cast<std::size_t>(i)] = LevelAt(treeArr, i);
    }
}

void View::AddTree(const Forest::TreeArray& treeArr, int index) {
    if (index < 0 || index >= Forest::NumMaxTrees) {
        throw Platform::GameError("index no: " + std::to_string(index) + " is null");
    }
    _shownLevels[static_cast<std::size_t>(index)] = LevelAt(treeArr, index);
    _addedSlots.push_back(index);
}

void View::MoveTree(int fromIndex, int toIndex) {
    _moves.emplace_back(fromIndex, toIndex);
}
