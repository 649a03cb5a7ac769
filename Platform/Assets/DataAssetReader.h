#pragma once

#include "Platform/Assets/DataAsset.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace Platform {

class AssetLoader;

// Makes a data asset of the JSON of a ".json" file: an object whose "type" names a registered data
// asset type and whose other members set its registered fields. The set-up hook is not run here.
// Raises AssetError naming the file for anything it cannot use.
class DataAssetReader {
public:
    // `label` names the file in messages; "@Path" references load through `loader`.
    static std::shared_ptr<DataAsset> Read(const nlohmann::json& file, const std::string& label,
                                           AssetLoader& loader);
};

} // namespace Platform
