#pragma once

#include "Platform/Assets/Asset.h"
#include "Platform/Core/GameObject.h"

#include <memory>
#include <string>

namespace Platform {

// A ".prefab.json" file: a hierarchy of objects that belongs to no scene. Its components are made
// and their fields set, but none of their hooks ever runs; Scene::Instantiate(template->Root(), ...)
// makes a live copy, with references inside the hierarchy re-pointed at the copy.
class Template : public Asset {
public:
    Template(std::string path, std::unique_ptr<GameObject> root)
        : Asset(std::move(path)), _root(std::move(root)) {}

    const GameObject& Root() const { return *_root; }
    std::string KindName() const override { return "template"; }

private:
    std::unique_ptr<GameObject> _root;
};

} // namespace Platform
