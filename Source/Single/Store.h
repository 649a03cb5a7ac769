#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Source/Ext/HandPulse.h"

#include <memory>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
class ComponentRegistry;
class GameObject;
class Template;
namespace Ui {
class Image;
} // namespace Ui
} // namespace Platform

class StoreTreeComp;
class TreeData;

// The tree store: one row a tree level (1 to 25) in the store panel's scrolling list, the purchase
// sound, and every 25 seconds a pulsing hand over the store button when some purchase would go
// through. Its class-wide Instance is the scene's one Store (Platform::Singleton keeps the cache).
class Store : public Platform::ComponentOf<Store> {
public:
    // The hint's period, and the gold below which it never shows.
    static constexpr float HintPeriodSeconds = 25;
    static constexpr double HintMinimumGold = 1000;
    // Rows stand RowSpacing apart down the list, the first one FirstRowOffset below its top.
    static constexpr float FirstRowOffset = 85;
    // A row is 150 high, room for a Buy button that a thumb hits (140 units, about 48 points).
    static constexpr float RowSpacing = 160;
    // The hint's hand: 100 down to 81, then 80 up to 99, a unit a frame, three pulses.
    static constexpr HandPulse Pulse{100, 80, 1};
    static constexpr int HandPulses = 3;
    static constexpr int HintFrames = HandPulses * Pulse.Frames();

    static Store& Instance();

    // Whether buying a tree of this price would go through now: a free slot on the board, and more
    // gold than the price.
    static bool PurchaseGoesThrough(double price);

    // The tree catalogue in load order (level 0 to 25), loaded on first use and kept.
    const std::vector<std::shared_ptr<TreeData>>& TreeDataArr();

    // BuyTreeClip once on the store's own source, over whatever it still plays.
    void BuyTreeSound();
    void RefreshAllStoreComps();
    // Registers a row once; a second registration of the same row is ignored.
    void AddToStoreTreeCompSet(StoreTreeComp& stc);

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void GenerateStore();
    void BringHandToLife();
    void CreateRow(const std::shared_ptr<TreeData>& treeData, int rowIndex);
    // Some unlocked row's purchase would go through (and the gold is at the hint's minimum).
    bool CanBuyTree() const;
    // The hint is stepped in the frame rather than as a routine: a routine's frame is a heap
    // allocation at every start, every 25 s of the steady game. It starts in the frame that it is
    // due (when some tree is affordable), then shows one size a frame, HintFrames in all.
    void StartClickRoutine();
    void ContinueClickRoutine();
    void EndClickRoutine();

    std::vector<std::shared_ptr<TreeData>> _treeDataArr;

public:
    // Set in the scene: the row template (a StoreTreeComp at its root), the list's content that
    // the rows go under, the purchase sound and the hint's hand (inactive until a hint shows).
    std::shared_ptr<Platform::Template> UiSotreItemPrefab;
    Platform::Ref<Platform::GameObject> ContentParent;
    std::shared_ptr<Platform::AudioClip> BuyTreeClip;
    Platform::Ref<Platform::Ui::Image> Hand;

private:
    Platform::Ref<Platform::AudioSource> _audioSource;
    // A set in registration order: no row twice, and a destroyed row tests false and is skipped.
    std::vector<Platform::Ref<StoreTreeComp>> _storeTreeComps;
    // Game time at which the last hint started.
    float _lastClickedTime = 0;
    // The frame of the hint that shows, 0 to HintFrames - 1; -1 while none shows.
    int _hintFrame = -1;
};
