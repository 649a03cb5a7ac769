/*
 * Guards the numbers behind a nine-sliced image and binds its fields for loading. The setters
 * refuse a bad border or scale with std::invalid_argument before storing it, while OnCreate
 * applies the same two checks to whatever the fields hold by then and raises GameError with the
 * widget's path.
 */
#include "Platform/Ui/Image.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Sprite.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Platform::Ui {

namespace {

bool ValidBorder(const glm::vec4& border) {
    for (int side = 0; side < 4; ++side) {
        // The negated comparison also catches NaN, which fails every ordered comparison; infinity
        // would pass it, hence the second test.
        if (!(border[side] >= 0.0f) || !std::isfinite(border[side])) {
            return false;
        }
    }
    return true;
}

bool ValidBorderScale(float scale) {
    return scale > 0.0f && std::isfinite(scale);
}

} // namespace

void Image::SetBorder(const glm::vec4& border) {
    if (!ValidBorder(border)) {
        throw std::invalid_argument("a border's sides are 0 or more");
    }
    _border = border;
}

void Image::SetBorderScale(float unitsPerPixel) {
    if (!ValidBorderScale(unitsPerPixel)) {
        throw std::invalid_argument("a border's scale is positive");
    }
    _borderScale = unitsPerPixel;
}

bool Image::Sliced() const {
    return _border != glm::vec4(0.0f);
}

void Image::OnCreate() {
    // Registered fields are bound to the members themselves, so loaded values can reach here
    // without passing the setters.
    if (!ValidBorder(_border) || !ValidBorderScale(_borderScale)) {
        std::ostringstream message;
        message << "image " << GameObject().Path() << ": a border of [" << _border.x << ", " << _border.y
                << ", " << _border.z << ", " << _border.w << "] at " << _borderScale
                << " units a pixel; its sides are 0 or more and its scale positive";
        throw GameError(message.str());
    }
}

void Image::Register(ComponentRegistry& registry) {
    registry.Register<Image>("Image")
        .Field("Sprite", &Image::_sprite)
        .Field("Colour", &Image::_colour)
        .Field("RaycastTarget", &Image::_raycastTarget)
        .Field("Border", &Image::_border)
        .Field("BorderScale", &Image::_borderScale);
}

} // namespace Platform::Ui
