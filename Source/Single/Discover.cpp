/*
 * Fills and shows the card of a tree level and plays its sound after a set delay. ShowDiscoverCard
 * drives it: InitDiscoverPanel writes the name and picture from the catalogue before the panel is
 * made active, then the audio source is started. The catalogue and the source are both fetched on
 * demand, so a card can be asked for before OnStart has run.
 */
#include "Source/Single/Discover.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/TreeData.h"
#include "Source/Single/Store.h"

#include <cmath>
#include <string>

Discover& Discover::Instance() {
    return Platform::Singleton<Discover>::Instance();
}

void Discover::OnStart() {
    LoadedTreeData();
    _audSource = Platform::Ref<Platform::AudioSource>(GameObject().GetComponent<Platform::AudioSource>());
}

// An empty list means "not taken yet", so without a Store the search is repeated at the next call.
// Once filled, the list is this object's own vector of shared entries and is not refreshed from
// the store.
const std::vector<std::shared_ptr<TreeData>>& Discover::LoadedTreeData() {
    // The store's catalogue, shared: one load of it for the whole scene.
    if (_loadedTreeData.empty()) {
        if (Store* store = Platform::Singleton<Store>::Find()) {
            _loadedTreeData = store->TreeDataArr();
        }
    }
    return _loadedTreeData;
}

void Discover::ShowDiscoverCard(int level) {
    _lastShownLevel = level;
    InitDiscoverPanel(level);
    if (DiscoverPanel) {
        DiscoverPanel->SetActive(true);
    }
    if (!_audSource) {
        _audSource = Platform::Ref<Platform::AudioSource>(GameObject().GetComponent<Platform::AudioSource>());
    }
    if (_audSource) {
        _audSource->Play(DelaySamples());
    }
}

// Play takes its delay in samples. At a reference rate of 44100, for example, 0.5 s becomes 22050.
// Zero, negative, NaN and infinite delays give 0, as they have no meaningful unsigned sample
// count.
std::uint64_t Discover::DelaySamples() const {
    if (!(SoundDelay > 0.0f) || !std::isfinite(SoundDelay)) {
        return 0;
    }
    return static_cast<std::uint64_t>(
        std::llround(static_cast<double>(SoundDelay) * Platform::AudioSource::ReferenceSampleRate));
}

void Discover::InitDiscoverPanel(int level) {
    // A card without its widgets (a scene without the card's template) has nothing to fill.
    if (!DiscoverTreeText && !DiscoverTreeImage) {
        return;
    }
    const std::vector<std::shared_ptr<TreeData>>& catalogue = LoadedTreeData();
    // The level is used directly as the index: a catalogue of 10 trees accepts 0 to 9.
    if (level < 0 || static_cast<std::size_t>(level) >= catalogue.size()) {
        Platform::Log::Warning("The catalogue has no tree of level " + std::to_string(level) +
                               " for the card");
        return;
    }
    const TreeData& treeData = *catalogue[static_cast<std::size_t>(level)];
    if (DiscoverTreeText) {
        DiscoverTreeText->SetString(treeData.Name());
    }
    if (DiscoverTreeImage) {
        DiscoverTreeImage->SetSprite(treeData.TreeSprite);
    }
}

void Discover::Register(Platform::ComponentRegistry& registry) {
    registry.Register<Discover>("Discover")
        .Field("DiscoverPanel", &Discover::DiscoverPanel)
        .Field("DiscoverTreeText", &Discover::DiscoverTreeText)
        .Field("DiscoverTreeImage", &Discover::DiscoverTreeImage)
        .Field("SoundDelay", &Discover::SoundDelay);
}
