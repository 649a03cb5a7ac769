/*
 * Builds interface pieces in code: Filled and Label each create a child object in the parent's
 * scene, place it through AddRect and add the one component that draws it.
 */
#include "Platform/Ads/AdWidgets.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"

namespace Platform::Ads {

Ui::RectTransform& AdWidgets::AddRect(GameObject& object, const Place& place) {
    auto& rect = object.AddComponent<Ui::RectTransform>();
    // Stretched() spreads the anchors from 0 to 1, so a zero size fills the parent; the default
    // Place has both anchors at 0.5, so Size alone gives the extent.
    rect.SetAnchors(place.AnchorMin, place.AnchorMax);
    rect.SetPivot(place.Pivot);
    rect.SetAnchoredPosition(place.Position);
    rect.SetSize(place.Size);
    return rect;
}

GameObject& AdWidgets::Filled(GameObject& parent, std::string name, const Place& place,
                              const glm::vec4& colour, bool takesPointer) {
    // The parent must already belong to a scene, since the child is created through it.
    GameObject& object = parent.OwnerScene()->CreateObject(std::move(name), &parent);
    AddRect(object, place);
    auto& image = object.AddComponent<Ui::Image>();
    image.SetColour(colour);
    image.SetRaycastTarget(takesPointer);
    return object;
}

Ui::Text& AdWidgets::Label(GameObject& parent, std::string name, const Place& place, std::string text,
                           float fontSize, bool bold, const glm::vec4& colour) {
    GameObject& object = parent.OwnerScene()->CreateObject(std::move(name), &parent);
    AddRect(object, place);
    auto& label = object.AddComponent<Ui::Text>();
    label.SetFontSize(fontSize);
    label.SetBold(bold);
    label.SetAlignment(Ui::HorizontalAlignment::Centre, Ui::VerticalAlignment::Middle);
    label.SetColour(colour);
    label.SetString(std::move(text));
    return label;
}

} // namespace Platform::Ads
