#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <memory>

namespace Platform {
class ComponentRegistry;
namespace Ui {
class Button;
class Image;
class Text;
} // namespace Ui
} // namespace Platform

class TreeData;

// One row of the store: the tree's picture, name and price, and the button that buys one. A row
// is locked ("???", no picture, its button off) until the player has merged a tree above its level;
// it then shows the level's current price. Its button is on exactly when a press would buy: the
// gold above the price and a free slot on the board, followed every frame while the row shows.
// The lock and the price change only when the row is enabled and after a purchase.
class StoreTreeComp : public Platform::ComponentOf<StoreTreeComp> {
public:
    // Set by the store right after it makes the row.
    std::shared_ptr<::TreeData> TreeData;
    // Set in the row template.
    Platform::Ref<Platform::Ui::Image> TreeImage;
    Platform::Ref<Platform::Ui::Image> LockImage;
    Platform::Ref<Platform::Ui::Text> TreeName;
    Platform::Ref<Platform::Ui::Text> PriceText;

    void Refresh();

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Init();
    bool Unlockable() const;
    // On exactly when a press would buy; only for a row that shows itself unlocked.
    void FollowWhetherAPressBuys();
    void OnBuyButtonClicked();
    static void SetShown(const Platform::Ref<Platform::Ui::Image>& image, bool shown);

    // The first button among the row's children, taken at the first enable.
    Platform::Ref<Platform::Ui::Button> _buyButton;
    // Set by the refresh that first shows the row unlocked.
    bool _unlocked = false;
};
