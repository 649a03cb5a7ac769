#pragma once

#include "Platform/Core/Component.h"

// The card that presents a newly reached tree level.
//
// Stand-in: the card itself (the tree's picture and name, its sound) is still to come. It only keeps
// the level it was asked to show, so that scenes can see that a discovery reached it.
class Discover : public Platform::ComponentOf<Discover> {
public:
    static Discover& Instance();

    void ShowDiscoverCard(int level);

    // The level of the last card shown; -1 before the first.
    int LastShownLevel() const { return _lastShownLevel; }

private:
    int _lastShownLevel = -1;
};
