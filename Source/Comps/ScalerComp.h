#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

namespace Platform {
class ComponentRegistry;
class GameObject;
} // namespace Platform

// Makes its object swell to one uniform scale and shrink back to another, one step a frame. The
// scale is read from the x component of the local scale and written to all three axes.
class ScalerComp : public Platform::ComponentOf<ScalerComp> {
public:
    // True while a ScaleRoutine of this component is under way; a routine stopped on the way (its
    // object deactivated) leaves it true.
    bool IsRunning = false;

    // Each returns a routine that the caller starts. A second ScaleRoutine while one runs does
    // nothing.
    Platform::Routine ScaleRoutine(float step, float upScale, float downScale);
    Platform::Routine ScaleUpRoutine(Platform::Ref<Platform::GameObject> trans, float endScale, float step);
    Platform::Routine ScaleDownRoutine(Platform::Ref<Platform::GameObject> trans, float endScale, float step);

    static void Register(Platform::ComponentRegistry& registry);
};
