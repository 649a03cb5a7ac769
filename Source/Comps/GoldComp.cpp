#include "Source/Comps/GoldComp.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/TreeData.h"
#include "Source/Comps/TreeComp.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/AudioManager.h"
#include "Source/Single/Gold.h"

namespace {

// Pairs with PopSteps: step 100 times 0.01 gives full alpha, so changing one alone makes a pop
// start at another alpha.
constexpr float AlphaPerStep = 0.01f;

glm::vec4 WithAlpha(glm::vec4 colour, float alpha) {
    colour.w = alpha;
    return colour;
}

} // namespace

void GoldComp::Register(Platform::ComponentRegistry& registry) {
    registry.Register<GoldComp>("GoldComp");
}

void GoldComp::ResetForTests() {
    GoldTextColDict.clear();
    GoldImColDict.clear();
}

void GoldComp::OnEnable() {
    if (!_treeComp) {
        _treeComp = GameObject().GetComponent<TreeComp>();
    }
    TakeWidgets();
    if (!_treeComp || !_goldText || !_goldImage || !_parentTrans) {
        Platform::Log::Warning("Gold label incomplete on " + GameObject().Name());
        return;
    }
    const TreeData* treeData = _treeComp->TreeData();
    if (!treeData) {
        Platform::Log::Warning("Gold label without tree data on " + GameObject().Name());
        return;
    }
    _goldText->SetString(Gold::GoldToStr(Gold::GetGoldProdPer2500Milisec(treeData->Level)));
    // A disable can cut a pop short and leave the label half faded and raised. Both are reset here
    // because FadeOut waits before its first step.
    HideLabel();
    _parentTrans->SetLocalPosition(_offset);
    StartRoutine(FadeOut());
}

void GoldComp::OnDisable() {
    // A disabled label stops popping even when only the component, not its object, is turned off.
    StopAllRoutines();
}

void GoldComp::TakeWidgets() {
    // Re-read each time: the label is a plain child that nothing else holds on to.
    _parentTrans = GameObject().FindChild(LabelName);
    if (!_goldText) {
        _goldText = GameObject().GetComponentInChildren<Platform::Ui::Text>(true);
    }
    if (!_goldImage) {
        _goldImage = GameObject().GetComponentInChildren<Platform::Ui::Image>(true);
    }
}

void GoldComp::HideLabel() {
    _goldText->SetColour(WithAlpha(_goldText->Colour(), 0.0f));
    _goldImage->SetColour(WithAlpha(_goldImage->Colour(), 0.0f));
}

// One pop is a loop inside this routine, not a routine of its own: a nested routine's frame would
// come from the heap at every pop of every label.
Platform::Routine GoldComp::FadeOut() {
    co_await S::GetRandStartValue();
    while (true) {
        AudioManager::Instance().PlayGoldSound(S::PositionToIndex(GameObject().Position()));
        for (int frame = 0; frame < PopSteps; ++frame) {
            ShowPopStep(FadeStepAt(frame), RiseAt(frame));
            co_await C::WaitForFrame;
        }
        co_await S::GetRandRepeatValue();
    }
}

int GoldComp::FadeStepAt(int frame) {
    if (frame < HoldFrames) {
        return PopSteps;
    }
    // Evenly from just under 100 after the hold down to 1 at the last frame.
    const int fadeFrames = PopSteps - HoldFrames;
    const int done = frame - HoldFrames + 1;
    return PopSteps - (done * (PopSteps - 1) + fadeFrames / 2) / fadeFrames;
}

float GoldComp::RiseAt(int frame) {
    // Quick at first, settling at the top: the eye finds a label that has just moved.
    const float t = static_cast<float>(frame + 1) / static_cast<float>(PopSteps);
    return PopRise * (1.0f - (1.0f - t) * (1.0f - t));
}

void GoldComp::ShowPopStep(int step, float rise) {
    _goldText->SetColour(GetGoldTextColor(step));
    _goldImage->SetColour(GetGoldImColor(step));
    // Set from the resting offset rather than added to the current position, so pops cannot drift
    // upwards.
    _parentTrans->SetLocalPosition(_offset + glm::vec3(0.0f, 1.0f, 0.0f) * rise);
}

glm::vec4 GoldComp::GetGoldTextColor(int val) {
    // One call both looks up and inserts; `added` is true only the first time a step is asked for.
    // The red, green and blue are those of the label that gets there first. Its current alpha, 0
    // after HideLabel, does not matter, as WithAlpha replaces it.
    auto [entry, added] = GoldTextColDict.try_emplace(val, glm::vec4{});
    if (added) {
        entry->second = WithAlpha(_goldText->Colour(), static_cast<float>(val) * AlphaPerStep);
    }
    return entry->second;
}

glm::vec4 GoldComp::GetGoldImColor(int val) {
    auto [entry, added] = GoldImColDict.try_emplace(val, glm::vec4{});
    if (added) {
        entry->second = WithAlpha(_goldImage->Colour(), static_cast<float>(val) * AlphaPerStep);
    }
    return entry->second;
}
