/*
 * Plays a video advert as a timed overlay: a backdrop with a title, a progress bar, a countdown
 * and a skip button. Play makes the overlay on the first call and advances it on later ones,
 * always by the caller's clock. The skip button only sets a flag, which the next Advance reports.
 * Advance removes nothing when the video ends; the widgets go when the owner destroys the overlay.
 */
#include "Platform/Ads/AdOverlay.h"

#include "Platform/Ads/AdWidgets.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ads {

namespace {

constexpr glm::vec4 Backdrop{0.04f, 0.05f, 0.06f, 1.0f};
constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 Track{0.25f, 0.27f, 0.3f, 1.0f};
constexpr glm::vec4 Bar{0.36f, 0.68f, 0.27f, 1.0f};
constexpr glm::vec4 SkipColour{0.45f, 0.3f, 0.17f, 1.0f};
constexpr float TrackWidth = 800.0f;

// Places a widget by its centre, `y` units from the middle of the parent; negative is up, so the
// title at -320 is above the skip button at 300.
AdWidgets::Place Centred(float y, glm::vec2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, size};
}

} // namespace

AdOverlay::AdOverlay(Scene& scene, const AdTextLookup& text, double now, double seconds)
    : _text(text), _start(now), _seconds(seconds) {
    GameObject& root = scene.CreateObject("AdVideoOverlay");
    // The whole 1080 x 1920 layout stays on any screen, a wide desktop window as a tall phone.
    auto& canvas = root.AddComponent<Ui::Canvas>();
    canvas.SetSortOrder(SortOrder);
    canvas.SetFitInside(true);
    _root = Ref<GameObject>(root);
    AdWidgets::Filled(root, "AdBackdrop", AdWidgets::Stretched(), Backdrop, true);
    AdWidgets::Label(root, "AdTitle", Centred(-320.0f, {960.0f, 130.0f}), LookUp(text, "ad_video"), 72.0f,
                     true, White);
    GameObject& track =
        AdWidgets::Filled(root, "AdProgressTrack", Centred(-120.0f, {TrackWidth, 44.0f}), Track);
    // The bar is anchored to the track's left edge over its full height and starts with no width;
    // ShowProgress only widens it.
    GameObject& bar = AdWidgets::Filled(
        track, "AdProgressBar", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}, Bar);
    _progress = Ref<Ui::RectTransform>(bar.GetComponent<Ui::RectTransform>());
    _countdown = Ref<Ui::Text>(
        AdWidgets::Label(root, "AdCountdown", Centred(10.0f, {960.0f, 100.0f}), "", 48.0f, false, White));
    GameObject& skip = AdWidgets::Filled(root, "AdSkipButton", Centred(300.0f, {480.0f, 150.0f}), SkipColour);
    auto& button = skip.AddComponent<Ui::Button>();
    // The listener copies the pointer to the flag instead of capturing `this`, so it does not
    // refer to the overlay object.
    button.Clicked().AddListener([skipped = _skipped] { *skipped = true; });
    AdWidgets::Label(skip, "AdSkipText", AdWidgets::Stretched(), LookUp(text, "ad_skip"), 56.0f, true, White);
    ShowProgress(now);
}

// The first call only creates the overlay. The pointer is left set after any result, so the caller
// must reset it before another video can start.
AdOverlay::State AdOverlay::Play(std::unique_ptr<AdOverlay>& overlay, Scene& scene, const AdTextLookup& text,
                                 double now) {
    if (!overlay) {
        overlay = std::make_unique<AdOverlay>(scene, text, now);
        return State::Playing;
    }
    return overlay->Advance(now);
}

AdOverlay::~AdOverlay() {
    Remove();
}

// The order decides ties: a missing root comes before everything, and a skip wins over a video
// that ends in the same call.
AdOverlay::State AdOverlay::Advance(double now) {
    if (!_root || _root->BeingDestroyed()) {
        return State::Gone;
    }
    if (*_skipped) {
        return State::Skipped;
    }
    if (now - _start >= _seconds) {
        return State::Finished;
    }
    ShowProgress(now);
    return State::Playing;
}

void AdOverlay::ShowProgress(double now) {
    // With 5 seconds in all and 2 played this is 0.4, a bar 320 of 800 units wide.
    const double played = std::clamp((now - _start) / _seconds, 0.0, 1.0);
    if (_progress) {
        _progress->SetSize({static_cast<float>(TrackWidth * played), 0.0f});
    }
    // Rounds up, so 2.5 seconds left shows 3. The small subtraction keeps a rounding error just
    // above a whole number from showing one second too many.
    const int secondsLeft = static_cast<int>(std::ceil(_seconds - (now - _start) - 1e-9));
    // The text is rebuilt only when the whole second changes, not on every call.
    if (_countdown && secondsLeft != _shownSecondsLeft) {
        _shownSecondsLeft = secondsLeft;
        _countdown->SetString(LookUp(_text, "ad_ends_in") + ": " + std::to_string(std::max(secondsLeft, 0)));
    }
}

void AdOverlay::Remove() {
    if (GameObject* root = _root.Get(); root != nullptr && !root->BeingDestroyed()) {
        // Hidden at once, because the destruction itself waits for the end of a frame.
        root->SetActive(false);
        if (Scene* scene = root->OwnerScene()) {
            scene->Destroy(*root);
        }
    }
    // A second call then finds nothing to remove, and Advance would report Gone.
    _root.Reset();
}

} // namespace Platform::Ads
