#pragma once

#include "Platform/Assets/Asset.h"

#include <string>

namespace Platform {

class AssetLoader;

// Base of the game's data assets: ".json" files whose "type" member names a type registered with
// the component registry, and whose other members set that type's registered fields:
//
//     { "type": "TreeData", "Level": 7, "Description": "Oak" }
//
// A data asset type derives from DataAsset, is default-constructible, and may override OnLoaded.
class DataAsset : public Asset {
public:
    // The registered type name ("TreeData").
    const std::string& DataType() const { return _dataType; }
    std::string KindName() const override { return _dataType; }

protected:
    DataAsset() = default;

    // Runs once, after the fields are set and before the asset is handed out; may load other assets
    // through `loader`. An exception fails the load of this asset.
    virtual void OnLoaded(AssetLoader& loader) { (void)loader; }

private:
    friend class AssetLoader;

    std::string _dataType;
};

} // namespace Platform
