#include "Source/Single/Store.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Core/Text.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Source/Action/Game.h"
#include "Source/Action/GameData.h"
#include "Source/Action/TreeData.h"
#include "Source/Action/Tutorial.h"
#include "Source/Comps/StoreTreeComp.h"
#include "Source/Engine/Tree.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"

#include <algorithm>

namespace {

// The folder of the tree catalogue, one entry a level.
constexpr const char* CatalogueFolder = "TreeSos";
// Level 0 is never sold.
constexpr int FirstSoldLevel = 1;

} // namespace

Store& Store::Instance() {
    return Platform::Singleton<Store>::Instance();
}

bool Store::PurchaseGoesThrough(double price) {
    return Game::Instance().HasFreeSpace() && price < Gold::TotalGold();
}

const std::vector<std::shared_ptr<TreeData>>& Store::TreeDataArr() {
    // An empty result is not remembered as final: if there was no loader or nothing was loaded,
    // the next call tries again.
    if (_treeDataArr.empty()) {
        if (Platform::AssetLoader* assets = Scene().Services().Assets) {
            _treeDataArr = assets->LoadAll<TreeData>(CatalogueFolder);
        }
    }
    return _treeDataArr;
}

void Store::OnCreate() {
    _audioSource = Platform::Ref<Platform::AudioSource>(GameObject().GetComponent<Platform::AudioSource>());
}

void Store::OnStart() {
    GenerateStore();
    BringHandToLife();
}

void Store::BringHandToLife() {
    // An inactive object's components are made at its first activation: have the hand's made now
    // rather than at the first hint, in the middle of play.
    if (Hand && !Hand->GameObject().ActiveSelf()) {
        // Switching on and off within one call leaves the hand inactive, as the hint expects to
        // find it.
        Hand->GameObject().SetActive(true);
        Hand->GameObject().SetActive(false);
    }
}

void Store::GenerateStore() {
    if (!UiSotreItemPrefab || !ContentParent) {
        Platform::Log::Warning("The store has no row template or no list to put its rows in");
        return;
    }
    int rowIndex = 0;
    for (const std::shared_ptr<TreeData>& treeData : TreeDataArr()) {
        // Level 0 is never sold.
        if (treeData == nullptr || treeData->Level == 0) {
            continue;
        }
        CreateRow(treeData, rowIndex);
        ++rowIndex;
    }
}

void Store::CreateRow(const std::shared_ptr<TreeData>& treeData, int rowIndex) {
    Platform::GameObject& row = Scene().Instantiate(UiSotreItemPrefab->Root(), ContentParent.Get());
    if (auto* rect = row.GetComponent<Platform::Ui::RectTransform>()) {
        // The list runs down from its top, and so does y here.
        const float y = FirstRowOffset + RowSpacing * static_cast<float>(rowIndex);
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    }
    if (auto* stc = row.GetComponent<StoreTreeComp>()) {
        // The row learns its tree only after Instantiate has returned, so nothing it does while
        // being copied can rely on this data.
        stc->TreeData = treeData;
    } else {
        Platform::Log::Warning("The store's row template has no StoreTreeComp at its root");
    }
}

void Store::BuyTreeSound() {
    if (_audioSource && BuyTreeClip) {
        _audioSource->PlayOneShot(BuyTreeClip);
    }
}

void Store::RefreshAllStoreComps() {
    // Rows destroyed since the last call are dropped first, so the logged count covers live rows
    // only.
    std::erase_if(_storeTreeComps, [](const Platform::Ref<StoreTreeComp>& stc) { return !stc; });
    Platform::Log::Warning("Refreshing store rows: " +
                           Platform::ToText(static_cast<int>(_storeTreeComps.size())));
    for (const Platform::Ref<StoreTreeComp>& stc : _storeTreeComps) {
        // Tested again although the list was just cleaned, since one row's Refresh might destroy
        // another.
        if (stc) {
            stc->Refresh();
        }
    }
}

void Store::AddToStoreTreeCompSet(StoreTreeComp& stc) {
    // Clearing dead entries on each registration keeps the list from growing as rows are destroyed
    // and made anew.
    std::erase_if(_storeTreeComps, [](const Platform::Ref<StoreTreeComp>& known) { return !known; });
    if (std::find(_storeTreeComps.begin(), _storeTreeComps.end(), &stc) == _storeTreeComps.end()) {
        _storeTreeComps.emplace_back(stc);
    }
}

void Store::OnUpdate() {
    const double now = Scene().Time().GameTime();
    // The clock starts at 0, so the first attempt comes once game time has passed 25 s.
    if (now - _lastClickedTime > HintPeriodSeconds) {
        // The time is taken whether or not a hint can show, so a player who cannot afford a tree
        // is checked again only after another full period.
        _lastClickedTime = static_cast<float>(now);
        StartClickRoutine();
    } else if (_hintFrame >= 0) {
        ContinueClickRoutine();
    }
}

void Store::OnDisable() {
    // A hint cut short leaves no hand behind.
    if (_hintFrame >= 0) {
        EndClickRoutine();
    }
}

bool Store::CanBuyTree() const {
    if (Gold::TotalGold() < HintMinimumGold) {
        return false;
    }
    // Only an unlocked row sells: the levels below the highest merged one, and no row above 25.
    const std::vector<double>& prices = S::PurchasePrices();
    const int soldBelow = std::min(
        {GameData::Instance().GetLastUnlockedTree(), Tree::MaxLevel + 1, static_cast<int>(prices.size())});
    for (int level = FirstSoldLevel; level < soldBelow; ++level) {
        if (PurchaseGoesThrough(prices[static_cast<std::size_t>(level)])) {
            return true;
        }
    }
    return false;
}

void Store::StartClickRoutine() {
    // While the first-run lesson shows its hand, this one waits for its next turn.
    if (!CanBuyTree() || !Hand || Tutorial::LessonHoldsAttention()) {
        // Nothing to point at: a hint still showing goes on to its end.
        if (_hintFrame >= 0) {
            ContinueClickRoutine();
        }
        return;
    }
    _hintFrame = 0;
    Hand->GameObject().SetActive(true);
    HandPulse::SetSize(Hand, Pulse.SizeAt(_hintFrame));
}

void Store::ContinueClickRoutine() {
    // Frame 0 was drawn when the hint started, so the count goes up before drawing. Frames 1 to
    // HintFrames - 1 are drawn here, and the update after the last one hides the hand.
    ++_hintFrame;
    if (_hintFrame >= HintFrames) {
        EndClickRoutine();
        return;
    }
    HandPulse::SetSize(Hand, Pulse.SizeAt(_hintFrame));
}

void Store::EndClickRoutine() {
    // Resetting the count comes outside the test of Hand, so the hint ends even if the hand has
    // been destroyed.
    _hintFrame = -1;
    if (Hand) {
        Hand->GameObject().SetActive(false);
    }
}

void Store::Register(Platform::ComponentRegistry& registry) {
    registry.Register<Store>("Store")
        .Field("UiSotreItemPrefab", &Store::UiSotreItemPrefab)
        .Field("ContentParent", &Store::ContentParent)
        .Field("BuyTreeClip", &Store::BuyTreeClip)
        .Field("Hand", &Store::Hand);
}
