/*
 * Raises a GameError as the default for backends that do not override LastFrame.
 */
#include "Platform/Core/Backend.h"

#include "Platform/Core/GameError.h"
#include "Platform/Render/Texture2D.h"

namespace Platform {

Texture2D Backend::LastFrame(Scene& /*scene*/) {
    throw GameError("This backend keeps no picture of its frames");
}

} // namespace Platform
