#include "Source/Single/Discover.h"

#include "Platform/Core/Singleton.h"

Discover& Discover::Instance() {
    return Platform::Singleton<Discover>::Instance();
}

void Discover::ShowDiscoverCard(int level) {
    _lastShownLevel = level;
}
