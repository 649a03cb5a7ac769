#include "Platform/Ui/Image.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Sprite.h"

namespace Platform::Ui {

void Image::Register(ComponentRegistry& registry) {
    registry.Register<Image>("Image")
        .Field("Sprite", &Image::_sprite)
        .Field("Colour", &Image::_colour)
        .Field("RaycastTarget", &Image::_raycastTarget);
}

} // namespace Platform::Ui
