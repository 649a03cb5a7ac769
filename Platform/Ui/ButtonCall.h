#pragma once

#include "Platform/Assets/RegisteredType.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"

#include <string>

namespace Platform::Ui {

// What a button of a template calls when it is clicked: a registered operation of a component
// type, written in the file as
//
//     "OnClick": [ { "Call": "AdsManager.ShowRewardedAd" },
//                  { "Call": "ClosePanelUi.ClosePanel", "Target": "#Panel/Close" } ]
//
// With a Target the component is the one on that object of the same template; without one it is
// the scene's first component of that type (the scene-wide single ones: Store, AdsManager).
struct ButtonCall {
    // "Type.Operation", as the file has it, for messages.
    std::string Call;
    Ref<GameObject> Target;
    // Whether the file named a Target: a destroyed one then runs nothing rather than the scene's first.
    bool Targeted = false;
    RegisteredType::CallOperation Operation;
};

} // namespace Platform::Ui
