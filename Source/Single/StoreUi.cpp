/*
 * Makes StoreUi known to the component registry under the name "StoreUi".
 */
#include "Source/Single/StoreUi.h"

#include "Platform/Assets/ComponentRegistry.h"

void StoreUi::Register(Platform::ComponentRegistry& registry) {
    registry.Register<StoreUi>("StoreUi");
}
