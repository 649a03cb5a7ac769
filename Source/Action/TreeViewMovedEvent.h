#pragma once

#include "Platform/Core/Event.h"

// Raised by drag-and-drop input when the player drops a tree: the from-slot and the to-slot.
class TreeViewMovedEvent : public Platform::Event<int, int> {};
