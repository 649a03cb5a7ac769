/*
 * Builds the banner's objects when they are needed and otherwise only moves the strip. Show builds
 * again if the root is gone, is being destroyed or belongs to another scene, and then sets the
 * place, so Build need not know it. The objects belong to the scene and are held by Ref, which
 * lets Show and the destructor notice that they went first.
 */
#include "Platform/Ads/AdBanner.h"

#include "Platform/Ads/AdWidgets.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"

namespace Platform::Ads {

namespace {

constexpr glm::vec4 StripColour{0.16f, 0.18f, 0.22f, 1.0f};
constexpr glm::vec4 LabelColour{0.93f, 0.93f, 0.9f, 1.0f};

// The fraction of the canvas width: 0 is the left edge and 1 the right; any other value falls
// through to the centre.
float Across(BannerHorizontal horizontal) {
    switch (horizontal) {
    case BannerHorizontal::Left:
        return 0.0f;
    case BannerHorizontal::Right:
        return 1.0f;
    case BannerHorizontal::Centre:
        break;
    }
    return 0.5f;
}

} // namespace

AdBanner::~AdBanner() {
    if (GameObject* root = _root.Get(); root != nullptr && !root->BeingDestroyed() && root->OwnerScene()) {
        root->OwnerScene()->Destroy(*root);
    }
}

void AdBanner::Show(Scene& scene, const AdTextLookup& text, BannerHorizontal horizontal,
                    BannerVertical vertical) {
    if (!_root || _root->BeingDestroyed() || _root->OwnerScene() != &scene) {
        Build(scene, text);
    }
    const float x = Across(horizontal);
    const float y = vertical == BannerVertical::Top ? 0.0f : 1.0f;
    auto* rect = _strip->GetComponent<Ui::RectTransform>();
    // Anchor and pivot get the same point, so the strip's own edge meets the canvas's edge: bottom
    // right gives {1, 1} for both, with y growing downwards.
    rect->SetAnchors({x, y}, {x, y});
    rect->SetPivot({x, y});
}

void AdBanner::Build(Scene& scene, const AdTextLookup& text) {
    GameObject& root = scene.CreateObject("AdBanner");
    // The whole 1080 x 1920 layout stays on any screen, a wide desktop window as a tall phone.
    auto& canvas = root.AddComponent<Ui::Canvas>();
    canvas.SetSortOrder(SortOrder);
    canvas.SetFitInside(true);
    _root = Ref<GameObject>(root);
    GameObject& strip = AdWidgets::Filled(
        root, "AdBannerStrip", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {Width, Height}},
        StripColour, true);
    _strip = Ref<GameObject>(strip);
    AdWidgets::Label(strip, "AdBannerText", AdWidgets::Stretched(), LookUp(text, "ad_banner"), 48.0f, true,
                     LabelColour);
}

} // namespace Platform::Ads
