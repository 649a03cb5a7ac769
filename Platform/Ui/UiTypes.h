#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Platform::Ui {

// Registers the interface components that templates may name: Canvas, RectTransform, Text, Image,
// Button and ScrollView.
void RegisterUiTypes(ComponentRegistry& registry);

} // namespace Platform::Ui
