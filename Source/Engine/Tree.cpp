/*
 * Builds trees; the factory writes the tick count as decimal digits for the label.
 */
#include "Source/Engine/Tree.h"

#include <utility>

Tree::Tree(std::string name, int level) : _name(std::move(name)), _level(level) {}

Tree Tree::CreateRandomTree(std::int64_t nowTicks) {
    return Tree(std::to_string(nowTicks), 0);
}
