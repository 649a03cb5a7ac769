#pragma once

#include "Platform/Core/Component.h"

// A component that only owns routines. It has no OnUpdate of its own, so the frame never calls one:
// the engine's routines are measured alone, as the bare loop's are.
class RoutineHolder : public Platform::ComponentOf<RoutineHolder> {};
