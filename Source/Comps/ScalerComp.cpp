/*
 * Swells and shrinks an object in coroutines that add or take one step a frame. ScaleRoutine runs
 * the two halves one after the other on its own object and holds IsRunning for the whole of it.
 * The halves can also be started alone, on any object, and then neither read nor set the flag.
 * Each half ends by writing the exact end scale, so the last step's overshoot does not stay.
 */
#include "Source/Comps/ScalerComp.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Text.h"
#include "Source/SC/C.h"

namespace {

void SetUniformScale(Platform::GameObject& trans, float scale) {
    trans.SetLocalScale({scale, scale, scale});
}

// A step that is not positive (or not a number) would never reach the end: the end scale is set at
// once instead. True when it was.
bool EndedAtOnceByAStepThatNeverArrives(Platform::GameObject& trans, float endScale, float step) {
    // Comparisons with NaN are false, so a NaN step takes the same way as zero or a negative one.
    if (step > 0.0f) {
        return false;
    }
    Platform::Log::Warning("Scale step " + Platform::ToText(step) + " on " + trans.Name() +
                           " never ends; its end scale is set at once");
    SetUniformScale(trans, endScale);
    return true;
}

} // namespace

Platform::Routine ScalerComp::ScaleRoutine(float step, float upScale, float downScale) {
    if (IsRunning) {
        co_return;
    }
    IsRunning = true;
    co_await ScaleUpRoutine(Platform::Ref<Platform::GameObject>(GameObject()), upScale, step);
    // Starts from the scale the first half left, upScale, since that half has finished by now.
    co_await ScaleDownRoutine(Platform::Ref<Platform::GameObject>(GameObject()), downScale, step);
    IsRunning = false;
}

Platform::Routine ScalerComp::ScaleUpRoutine(Platform::Ref<Platform::GameObject> trans, float endScale,
                                             float step) {
    // The object may be destroyed while this waits: then there is nothing left to scale.
    if (!trans || EndedAtOnceByAStepThatNeverArrives(*trans, endScale, step)) {
        co_return;
    }
    float s = trans->LocalScale().x;
    // From 1 to 1.25 by 0.1 the object shows 1.1, 1.2 and 1.3 for a frame each, then is set to
    // 1.25. One already at or above the end scale skips the loop and is set at once. The reference
    // is tested again after every wait.
    while (trans && trans->LocalScale().x < endScale) {
        s += step;
        SetUniformScale(*trans, s);
        co_await C::WaitForFrame;
    }
    if (trans) {
        SetUniformScale(*trans, endScale);
    }
}

Platform::Routine ScalerComp::ScaleDownRoutine(Platform::Ref<Platform::GameObject> trans, float endScale,
                                               float step) {
    if (!trans || EndedAtOnceByAStepThatNeverArrives(*trans, endScale, step)) {
        co_return;
    }
    float s = trans->LocalScale().x;
    while (trans && trans->LocalScale().x > endScale) {
        s -= step;
        SetUniformScale(*trans, s);
        co_await C::WaitForFrame;
    }
    if (trans) {
        SetUniformScale(*trans, endScale);
    }
}

void ScalerComp::Register(Platform::ComponentRegistry& registry) {
    registry.Register<ScalerComp>("ScalerComp").Field("IsRunning", &ScalerComp::IsRunning);
}
