#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

#include <string>

namespace Platform {
class ComponentRegistry;
namespace Ui {
class Text;
}
} // namespace Platform

// One toast: from its first frame it shows Message for two seconds, then destroys its object.
class Info : public Platform::ComponentOf<Info> {
public:
    // Set by InfoMessages right after the copy is made.
    std::string Message;

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnStart() override;

private:
    Platform::Routine ShowForAWhile();

    Platform::Ref<Platform::Ui::Text> _messageText;
};
