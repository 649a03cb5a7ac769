/*
 * Runs one toast: at start it writes Message into a text found among its object's children, then
 * starts the routine that destroys the object after the wait. Message is read once, so it must be
 * set before the start.
 */
#include "Source/Misc/Info.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Text.h"
#include "Source/SC/C.h"

void Info::OnStart() {
    _messageText =
        Platform::Ref<Platform::Ui::Text>(GameObject().GetComponentInChildren<Platform::Ui::Text>());
    if (_messageText) {
        _messageText->SetString(Message);
    } else {
        Platform::Log::Warning("The toast " + GameObject().Name() + " has no text to show: " + Message);
    }
    // Started with or without a text, so a toast that can't show its message still removes its
    // object.
    StartRoutine(ShowForAWhile());
}

Platform::Routine Info::ShowForAWhile() {
    co_await C::WaitFor2000MiliSecs;
    Scene().Destroy(GameObject());
}

void Info::Register(Platform::ComponentRegistry& registry) {
    registry.Register<Info>("Info").Field("Message", &Info::Message);
}
