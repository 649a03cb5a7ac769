#pragma once

#include "Platform/Core/Event.h"

// Raised with the slot that received a new tree.
class TreeAddedEvent : public Platform::Event<int> {};
