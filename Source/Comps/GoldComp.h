#pragma once

#include "Platform/Core/Component.h"

// The gold label of a tree object: pops the tree's production above it.
//
// Stand-in: the label's routine is still to come; the component is attached and does nothing.
class GoldComp : public Platform::ComponentOf<GoldComp> {};
