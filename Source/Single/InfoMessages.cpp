/*
 * Puts short messages on screen by copying a toast template under the canvas. ShowTranslated is
 * the static way in: it finds the scene's instance, translates the key and passes the text to
 * ShowMessage, which makes the copy and hands the text to its Info. Missing pieces lead to a
 * logged warning and no toast.
 */
#include "Source/Single/InfoMessages.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Source/Locals/Translator.h"
#include "Source/Misc/Info.h"

InfoMessages& InfoMessages::Instance() {
    return Platform::Singleton<InfoMessages>::Instance();
}

void InfoMessages::ShowMessage(const std::string& message) {
    if (!MessagePrefab || !CanvasGameObject) {
        Platform::Log::Warning("No toast template or canvas for the message: " + message);
        return;
    }
    Platform::GameObject& copy = Scene().Instantiate(MessagePrefab->Root(), CanvasGameObject.Get());
    Info* info = copy.GetComponent<Info>();
    if (info == nullptr) {
        // Nothing would ever take it off the screen.
        Platform::Log::Warning("The toast template has no Info at its root: the message is not shown: " +
                               message);
        Scene().Destroy(copy);
        return;
    }
    // Set on the copy, not on the template, so toasts on screen together each keep their own text.
    info->Message = message;
}

void InfoMessages::ShowTranslated(const std::string& key, const std::string& detail) {
    // Find allows for a scene without this component; that branch logs the key itself,
    // untranslated.
    if (InfoMessages* messages = Platform::Singleton<InfoMessages>::Find()) {
        messages->ShowMessage(Translator::Translate(key) + detail);
    } else {
        Platform::Log::Warning("No toasts in the scene for: " + key);
    }
}

void InfoMessages::Register(Platform::ComponentRegistry& registry) {
    registry.Register<InfoMessages>("InfoMessages")
        .Field("MessagePrefab", &InfoMessages::MessagePrefab)
        .Field("CanvasGameObject", &InfoMessages::CanvasGameObject);
}
