#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class AudioSource;
class ComponentRegistry;
class GameObject;
namespace Ui {
class Image;
class Text;
} // namespace Ui
} // namespace Platform

class TreeData;

// The card that celebrates a tree level reached for the first time: the tree's name and picture,
// and its sound on the card's own audio source. The card's close control hides it again.
class Discover : public Platform::ComponentOf<Discover> {
public:
    static Discover& Instance();

    // Set in the scene.
    Platform::Ref<Platform::GameObject> DiscoverPanel;
    Platform::Ref<Platform::Ui::Text> DiscoverTreeText;
    Platform::Ref<Platform::Ui::Image> DiscoverTreeImage;
    // Seconds from the card's showing to its sound, set in the scene: the merge's own chime sounds
    // first, and the fanfare comes with the card's pop.
    float SoundDelay = 0.0f;

    // Fills the card for `level`, shows it and plays its sound from the start, SoundDelay from now.
    void ShowDiscoverCard(int level);
    // The name and the picture of catalogue entry `level`; a level the catalogue lacks is logged
    // and leaves the card as it was.
    void InitDiscoverPanel(int level);

    // The level of the last card asked for; -1 before the first.
    int LastShownLevel() const { return _lastShownLevel; }

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnStart() override;

private:
    std::uint64_t DelaySamples() const;
    // The catalogue in level order, the store's, taken the first time it is needed.
    const std::vector<std::shared_ptr<TreeData>>& LoadedTreeData();

    std::vector<std::shared_ptr<TreeData>> _loadedTreeData;
    Platform::Ref<Platform::AudioSource> _audSource;
    int _lastShownLevel = -1;
};
