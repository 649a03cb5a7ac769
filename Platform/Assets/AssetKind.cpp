/*
 * Tells asset files apart by how their names end, and gives the kinds readable names. KindOfFile
 * tries its extensions in order and stops at the first match, so a file has at most one kind.
 */
#include "Platform/Assets/AssetKind.h"

#include <array>
#include <utility>

namespace Platform {

std::string_view KindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Text:
        return "text asset";
    case AssetKind::Sprite:
        return "sprite";
    case AssetKind::Audio:
        return "audio clip";
    case AssetKind::Data:
        return "data asset";
    case AssetKind::Template:
        return "template";
    }
    // Reached for a value that matches no enumerator, which a cast from a number can produce.
    return "asset";
}

std::optional<AssetKind> KindOfFile(std::string_view fileName, std::string& assetName) {
    // ".prefab.json" before ".json": the longer extension wins.
    static constexpr std::array<std::pair<std::string_view, AssetKind>, 6> extensions{{
        {".prefab.json", AssetKind::Template},
        {".json", AssetKind::Data},
        {".txt", AssetKind::Text},
        {".png", AssetKind::Sprite},
        {".wav", AssetKind::Audio},
        {".ogg", AssetKind::Audio},
    }};
    for (const auto& [extension, kind] : extensions) {
        // The name must be longer than the extension, so a file called just ".txt" is no asset.
        // "TransDict.txt" has 13 characters and loses 4, which leaves "TransDict".
        if (fileName.size() > extension.size() && fileName.ends_with(extension)) {
            assetName = fileName.substr(0, fileName.size() - extension.size());
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace Platform
