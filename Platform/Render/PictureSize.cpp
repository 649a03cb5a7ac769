/*
 * Refuses impossible picture sizes with one message that gives both sides, whichever of them is at
 * fault.
 */
#include "Platform/Render/PictureSize.h"

#include "Platform/Device/Screen.h"

#include <stdexcept>
#include <string>

namespace Platform {

namespace {

bool IsPossibleSide(int side) {
    return side >= 1 && side <= Screen::MaxDimension;
}

} // namespace

void CheckPictureSize(int width, int height, std::string_view what) {
    // Zero and negative sides fail here too, before a caller casts them to an unsigned size.
    if (!IsPossibleSide(width) || !IsPossibleSide(height)) {
        throw std::invalid_argument(std::string(what) + " of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels is not possible");
    }
}

} // namespace Platform
