/*
 * Turns a catalogue entry into a tree level's name, price, production and visuals. OnLoaded checks
 * the level that was read into the registered field, then finds the model and picture through the
 * asset's own name; the other figures are looked up by Level on request. Level and the name's
 * suffix are not compared, so whoever adds an entry must keep them in step.
 */
#include "Source/Action/TreeData.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Source/Engine/Tree.h"
#include "Source/Locals/Translator.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"

void TreeData::Register(Platform::ComponentRegistry& registry) {
    registry.Register<TreeData>("TreeData")
        .Field("Level", &TreeData::Level)
        .Field("Description", &TreeData::Description);
}

const std::string& TreeData::Name() const {
    if (!_name) {
        // Padded to two digits: level 7 gives "tree_07", level 12 gives "tree_12".
        const std::string key = (Level < 10 ? "tree_0" : "tree_") + std::to_string(Level);
        _name = Translator::Translate(key);
    }
    return *_name;
}

double TreeData::Price() const {
    const std::vector<double>& prices = S::PurchasePrices();
    // OnLoaded checks Level against Tree::MaxLevel, not against this table's length, so the index
    // needs its own test.
    if (Level < 0 || static_cast<std::size_t>(Level) >= prices.size()) {
        throw Platform::GameError("There is no price for tree level " + std::to_string(Level));
    }
    return prices[static_cast<std::size_t>(Level)];
}

double TreeData::GoldProduction() const {
    return Gold::GetGoldProdPerSec(Level);
}

std::optional<std::string> TreeData::NameSuffix(const std::string& assetName) {
    const std::size_t first = assetName.find('_');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t second = assetName.find('_', first + 1);
    // In "Tree_07_Oak" the underscores are at 4 and 7, so two characters are taken from index 5:
    // "07". "Tree__Oak" yields an empty suffix.
    std::string suffix =
        assetName.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (suffix.empty()) {
        return std::nullopt;
    }
    return suffix;
}

void TreeData::OnLoaded(Platform::AssetLoader& loader) {
    if (Level < 0 || Level > Tree::MaxLevel) {
        throw Platform::GameError("Level " + std::to_string(Level) + " is not a tree level (0 to " +
                                  std::to_string(Tree::MaxLevel) + ")");
    }
    const std::optional<std::string> suffix = NameSuffix(Asset::Name());
    if (!suffix) {
        // Without a suffix there is no model or picture to find; the entry still names and prices its
        // level.
        Platform::Log::Error(Path() +
                             ": the name has no suffix after '_', so the tree has no model or picture");
        return;
    }
    const std::string baseName = "PrefabTree_" + *suffix;
    TreePrefab = loader.Load<Platform::Template>("TreePrefabs/" + baseName);
    TreeSprite = loader.Load<Platform::Sprite>("TreeSprites/" + baseName);
}
