#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <memory>
#include <string>

namespace Platform {
class ComponentRegistry;
class GameObject;
class Template;
} // namespace Platform

// Short toasts: each message is a copy of the toast template under the interface's canvas, which
// shows its text for two seconds and then goes (Info). Toasts are independent: several may show at
// once, each with its own two seconds.
class InfoMessages : public Platform::ComponentOf<InfoMessages> {
public:
    static InfoMessages& Instance();

    // Set in the scene: the toast template (an Info at its root, a text label inside) and the
    // canvas object the copies go under.
    std::shared_ptr<Platform::Template> MessagePrefab;
    Platform::Ref<Platform::GameObject> CanvasGameObject;

    // Shows one toast with `message`, already translated, as its text.
    void ShowMessage(const std::string& message);
    // Shows the toast of the translation key `key`, followed by `detail` as it is, in the active
    // scene. A scene without toasts goes on without it: the message is only missed, and a warning
    // names it.
    static void ShowTranslated(const std::string& key, const std::string& detail = "");

    static void Register(Platform::ComponentRegistry& registry);
};
