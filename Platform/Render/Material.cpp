/*
 * Ties a material's colour, lighting and blending members to the names that data files use for
 * them.
 */
#include "Platform/Render/Material.h"

#include "Platform/Assets/ComponentRegistry.h"

namespace Platform {

void Material::Register(ComponentRegistry& registry) {
    registry.Register<Material>("Material")
        .Field("BaseColour", &Material::BaseColour)
        .Field("Lit", &Material::Lit)
        .Field("Transparent", &Material::Transparent);
}

} // namespace Platform
