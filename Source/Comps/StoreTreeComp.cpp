/*
 * Turns a store row from its locked look into one that sells, and carries out the sale. Enabling
 * wires the button once and refreshes the row; the start lays down the locked look and refreshes
 * again, so the row's data may arrive after the first enable. Once a refresh has unlocked the row,
 * updates keep the button matched to whether a purchase would go through. A press asks the same
 * question again before it buys, then has the store refresh its rows.
 */
#include "Source/Comps/StoreTreeComp.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Text.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Source/Action/Game.h"
#include "Source/Action/GameData.h"
#include "Source/Action/TreeData.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"
#include "Source/Single/Store.h"

namespace {

constexpr const char* LockedPrice = "???";

} // namespace

void StoreTreeComp::OnEnable() {
    Init();
    Refresh();
}

// A held button is the mark that the wiring is done: later enables return early, or a second
// listener would make one press buy twice. A row without a button is not added to the store's set
// either, and its next enable looks again.
void StoreTreeComp::Init() {
    if (_buyButton) {
        return;
    }
    auto* button = GameObject().GetComponentInChildren<Platform::Ui::Button>();
    if (button == nullptr) {
        Platform::Log::Warning("The store row " + GameObject().Name() + " has no buy button");
        return;
    }
    _buyButton = Platform::Ref<Platform::Ui::Button>(button);
    button->Clicked().RemoveAllListeners();
    // The button may outlive this component; a gone row buys nothing.
    button->Clicked().AddListener([self = Platform::Ref<StoreTreeComp>(this)] {
        if (self) {
            self->OnBuyButtonClicked();
        }
    });
    Store::Instance().AddToStoreTreeCompSet(*this);
}

void StoreTreeComp::OnStart() {
    if (TreeData == nullptr) {
        Platform::Log::Warning("The store row " + GameObject().Name() + " has no tree to sell");
        return;
    }
    if (TreeImage) {
        TreeImage->SetSprite(TreeData->TreeSprite);
    }
    SetShown(TreeImage, false);
    if (TreeName) {
        TreeName->SetString(TreeData->Name());
    }
    if (PriceText) {
        PriceText->SetString(LockedPrice);
    }
    if (_buyButton) {
        _buyButton->SetInteractable(false);
    }
    // Comes last: the lines above lay down the locked look even on a row that may already be
    // unlocked, and this lifts it within the same call.
    Refresh();
}

// The comparison is strict: with 3 as the last unlocked tree, levels 0 to 2 pass and level 3 does
// not.
bool StoreTreeComp::Unlockable() const {
    return TreeData != nullptr && TreeData->Level < GameData::Instance().GetLastUnlockedTree();
}

void StoreTreeComp::Refresh() {
    // A row that has not been unlocked keeps the look it started with; it never locks again.
    if (!Unlockable()) {
        return;
    }
    // Reached only with TreeData set, which FollowWhetherAPressBuys relies on when it reads the
    // price unchecked.
    _unlocked = true;
    SetShown(TreeImage, true);
    SetShown(LockImage, false);
    if (PriceText) {
        PriceText->SetString(Gold::GoldToStr(TreeData->Price()));
    }
    FollowWhetherAPressBuys();
}

void StoreTreeComp::OnUpdate() {
    // The board fills and the gold grows while the store is open: a button that looks ready must buy.
    if (_unlocked) {
        FollowWhetherAPressBuys();
    }
}

void StoreTreeComp::FollowWhetherAPressBuys() {
    if (_buyButton) {
        _buyButton->SetInteractable(Store::PurchaseGoesThrough(TreeData->Price()));
    }
}

void StoreTreeComp::OnBuyButtonClicked() {
    Platform::Log::Warning("Buy button calls set in the scene: " +
                           Platform::ToText(_buyButton ? static_cast<int>(_buyButton->CallCount()) : 0));
    if (TreeData == nullptr) {
        return;
    }
    const int level = TreeData->Level;
    // Refused in silence: the board is full, or the gold does not exceed the price.
    if (!Store::PurchaseGoesThrough(TreeData->Price())) {
        return;
    }
    // The gold taken is the amount PurchaseTree returns, not a price read again later. The refresh
    // stands last so that the rows see the finished purchase.
    const double paid = S::PurchaseTree(level);
    Game::Instance().AddPurchasedTree(level);
    Gold::Instance().RemoveGold(paid);
    Store::Instance().BuyTreeSound();
    Store::Instance().RefreshAllStoreComps();
}

void StoreTreeComp::SetShown(const Platform::Ref<Platform::Ui::Image>& image, bool shown) {
    if (image) {
        image->GameObject().SetActive(shown);
    }
}

void StoreTreeComp::Register(Platform::ComponentRegistry& registry) {
    registry.Register<StoreTreeComp>("StoreTreeComp")
        .Field("TreeData", &StoreTreeComp::TreeData)
        .Field("TreeImage", &StoreTreeComp::TreeImage)
        .Field("LockImage", &StoreTreeComp::LockImage)
        .Field("TreeName", &StoreTreeComp::TreeName)
        .Field("PriceText", &StoreTreeComp::PriceText);
}
