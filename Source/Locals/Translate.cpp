/*
 * Swaps a label's key for its translation once, in OnStart, taking whatever text the label holds
 * at that moment as the key; an object without a text component only gets a warning.
 */
#include "Source/Locals/Translate.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Text.h"
#include "Source/Locals/Translator.h"

void Translate::OnStart() {
    auto* label = GameObject().GetComponent<Platform::Ui::Text>();
    if (label == nullptr) {
        Platform::Log::Warning("Translate on " + GameObject().Name() + ", which has no text");
        return;
    }
    label->SetString(Translator::Translate(label->String()));
}

void Translate::Register(Platform::ComponentRegistry& registry) {
    registry.Register<Translate>("Translate");
}
