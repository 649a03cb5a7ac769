#pragma once

#include "Platform/Core/Component.h"

// A component that only owns routines. It has no OnUpdate of its own, but the engine still calls
// the empty one every frame: that is part of what a routine costs in the engine.
class RoutineHolder : public Platform::ComponentOf<RoutineHolder> {};
