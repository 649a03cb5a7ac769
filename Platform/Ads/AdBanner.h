#pragma once

#include "Platform/Ads/AdTextLookup.h"
#include "Platform/Ads/SecondaryAdNetwork.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"

namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Platform::Ads {

// The local secondary network's banner: a strip Height units tall across the screen's edge, on a
// canvas of its own (sort order SortOrder), with a short "ad" label. Once shown it stays; asked
// again, it moves to the new place. It lives in the scene and goes with it.
class AdBanner {
public:
    static constexpr int SortOrder = 90;
    static constexpr float Height = 130.0f;
    static constexpr float Width = 1080.0f;

    AdBanner() = default;
    AdBanner(const AdBanner&) = delete;
    AdBanner& operator=(const AdBanner&) = delete;
    ~AdBanner();

    void Show(Scene& scene, const AdTextLookup& text, BannerHorizontal horizontal, BannerVertical vertical);
    // The banner's root object; null when none is shown.
    GameObject* Root() const { return _root.Get(); }

private:
    void Build(Scene& scene, const AdTextLookup& text);

    Ref<GameObject> _root;
    Ref<GameObject> _strip;
};

} // namespace Platform::Ads
