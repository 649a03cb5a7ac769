/*
 * Scales the object along a cosine of game time, always from the size captured in OnCreate, so
 * growth never builds up and lights with the same Period swell together.
 */
#include "Source/Comps/MergeLightPulse.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/MeshRenderer.h"

#include <cmath>
#include <numbers>

void MergeLightPulse::Register(Platform::ComponentRegistry& registry) {
    registry.Register<MergeLightPulse>("MergeLightPulse")
        .Field("Period", &MergeLightPulse::Period)
        .Field("Swell", &MergeLightPulse::Swell);
}

void MergeLightPulse::OnCreate() {
    _rend = GameObject().GetComponent<Platform::MeshRenderer>();
    _restScale = GameObject().LocalScale();
}

void MergeLightPulse::OnUpdate() {
    // A Period of 0 would divide by zero below.
    if (!_rend || !_rend->Shown() || Period <= 0.0f) {
        return;
    }
    const double phase = std::fmod(Scene().Time().GameTime() / Period, 1.0);
    // With Period 0.8 and Swell 0.14, phase 0 gives 1.0, and 0.4 s gives phase 0.5, cosine -1 and
    // the peak of 1.14.
    const float grow =
        1.0f + Swell * 0.5f * (1.0f - static_cast<float>(std::cos(2.0 * std::numbers::pi * phase)));
    GameObject().SetLocalScale(_restScale * grow);
}
