/*
 * Calls the static Register of each interface component on the registry it is given, so a new
 * component needs its own call and include here.
 */
#include "Platform/Ui/UiTypes.h"

#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Text.h"

namespace Platform::Ui {

void RegisterUiTypes(ComponentRegistry& registry) {
    Canvas::Register(registry);
    RectTransform::Register(registry);
    Text::Register(registry);
    Image::Register(registry);
    Button::Register(registry);
    ScrollView::Register(registry);
}

} // namespace Platform::Ui
