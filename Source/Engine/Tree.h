#pragma once

#include <cstdint>
#include <string>

// One tree on the board. Immutable: a merge replaces two trees by a new one.
class Tree {
public:
    static constexpr int MaxLevel = 25;

    Tree(std::string name, int level);

    // A label only; nothing compares or shows it.
    const std::string& Name() const { return _name; }
    int Level() const { return _level; }

    // A new level-0 tree named by the local date-time, in ticks (the scene's Clock().NowTicks()).
    static Tree CreateRandomTree(std::int64_t nowTicks);

private:
    std::string _name;
    int _level;
};
