#pragma once

#include "Platform/Core/Component.h"

// The card that presents a newly reached tree level.
class Discover : public Platform::ComponentOf<Discover> {
public:
    static Discover& Instance();

    void ShowDiscoverCard(int level);

    // The level of the last card shown; -1 before the first.
    int LastShownLevel() const { return _lastShownLevel; }

private:
    int _lastShownLevel = -1;
};
