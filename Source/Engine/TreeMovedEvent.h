#pragma once

#include "Platform/Core/Event.h"

// Raised with the from-slot and the to-slot of a drop the forest has applied.
class TreeMovedEvent : public Platform::Event<int, int> {};
