#pragma once

#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/DataAsset.h"
#include "Platform/Assets/Sprite.h"
#include "Platform/Assets/Template.h"
#include "Platform/Assets/TextAsset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

// The kinds of asset file, told apart by extension.
enum class AssetKind : std::uint8_t { Text = 1, Sprite = 2, Audio = 4, Data = 8, Template = 16 };

// A set of kinds, as bits.
using AssetKinds = std::uint8_t;

constexpr AssetKinds AllAssetKinds = 31;

constexpr bool Includes(AssetKinds kinds, AssetKind kind) {
    return (kinds & static_cast<AssetKinds>(kind)) != 0;
}

// The kinds of file that can yield a T.
template <class T>
constexpr AssetKinds AssetKindsOf() {
    static_assert(std::is_base_of_v<Asset, T>, "assets derive from Platform::Asset");
    AssetKinds kinds = 0;
    if constexpr (std::is_base_of_v<T, TextAsset>) {
        kinds |= static_cast<AssetKinds>(AssetKind::Text);
    }
    if constexpr (std::is_base_of_v<T, Sprite>) {
        kinds |= static_cast<AssetKinds>(AssetKind::Sprite);
    }
    if constexpr (std::is_base_of_v<T, AudioClip>) {
        kinds |= static_cast<AssetKinds>(AssetKind::Audio);
    }
    if constexpr (std::is_base_of_v<T, DataAsset> || std::is_base_of_v<DataAsset, T>) {
        kinds |= static_cast<AssetKinds>(AssetKind::Data);
    }
    if constexpr (std::is_base_of_v<T, Template>) {
        kinds |= static_cast<AssetKinds>(AssetKind::Template);
    }
    return kinds;
}

// "sprite", "template", ... ("data asset" for any data type).
std::string_view KindName(AssetKind kind);

// The kind of a file by its extension, and its asset name (the file name without the extension);
// nothing for a file that is not an asset.
std::optional<AssetKind> KindOfFile(std::string_view fileName, std::string& assetName);

} // namespace Platform
