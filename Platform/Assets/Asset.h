#pragma once

#include "Platform/Assets/AssetPath.h"

#include <string>

namespace Platform {

class AssetLoader;

// Base of everything the asset loader hands out. An asset is shared by every user and lives as long
// as one of them (or the loader's cache) holds it.
class Asset {
public:
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The loader path without extension ("TreeSos/Tree_07") and its last part ("Tree_07"). A derived
    // type that hides Name() with a name of its own still reaches this one as Asset::Name().
    const std::string& Path() const { return _path; }
    const std::string& Name() const { return _name; }

    // What kind of asset this is, for messages: "text", "sprite", "audio clip", "template", or the
    // registered type of a data asset.
    virtual std::string KindName() const = 0;

protected:
    Asset() = default;
    explicit Asset(std::string path) { SetPath(std::move(path)); }

private:
    friend class AssetLoader;

    void SetPath(std::string path) {
        _path = std::move(path);
        _name = AssetPath::NameOf(_path);
    }

    std::string _path;
    std::string _name;
};

} // namespace Platform
