#pragma once

#include <string_view>

namespace Platform {

// Raises std::invalid_argument, naming `what` ("a render texture") and the size, unless both
// sides are in 1..Screen::MaxDimension.
void CheckPictureSize(int width, int height, std::string_view what);

} // namespace Platform
