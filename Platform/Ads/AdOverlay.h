#pragma once

#include "Platform/Ads/AdTextLookup.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"

#include <memory>

namespace Platform {
class GameObject;
class Scene;
namespace Ui {
class RectTransform;
class Text;
} // namespace Ui
} // namespace Platform

namespace Platform::Ads {

// The local networks' "video": a full-screen overlay of its own canvas over everything (sort
// order SortOrder) with a dark backdrop that takes the pointer, a title, a progress bar, the
// seconds left and a skip control. It plays for a number of seconds of game time.
//
// The overlay lives in the scene: a scene that goes away takes it along, and the overlay then
// reports Gone.
class AdOverlay {
public:
    static constexpr int SortOrder = 100;
    static constexpr double VideoSeconds = 5.0;

    enum class State { Playing, Finished, Skipped, Gone };

    // Builds the overlay in `scene`, starting at game time `now`.
    AdOverlay(Scene& scene, const AdTextLookup& text, double now, double seconds = VideoSeconds);
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;
    ~AdOverlay();

    // A network's show in `overlay`: builds the overlay at the first call (the frame after the show
    // was asked for), advances it at the later ones; how the show stands.
    static State Play(std::unique_ptr<AdOverlay>& overlay, Scene& scene, const AdTextLookup& text,
                      double now);

    // Moves the progress and the countdown on to `now`; how the show stands.
    State Advance(double now);
    // Takes the overlay away (hidden at once, destroyed at the end of the frame).
    void Remove();

    // The overlay's root object; null once gone.
    GameObject* Root() const { return _root.Get(); }

private:
    void ShowProgress(double now);

    const AdTextLookup& _text;
    double _start;
    double _seconds;
    Ref<GameObject> _root;
    Ref<Ui::RectTransform> _progress;
    Ref<Ui::Text> _countdown;
    int _shownSecondsLeft = -1;
    // Set by the skip control's listener, which may outlive this overlay until its object goes.
    std::shared_ptr<bool> _skipped = std::make_shared<bool>(false);
};

} // namespace Platform::Ads
