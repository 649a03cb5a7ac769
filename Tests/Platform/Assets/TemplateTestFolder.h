#pragma once

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Tests/Platform/TempFolder.h"

#include <initializer_list>
#include <memory>
#include <string_view>

namespace Platform {

// A folder of asset files and a loader over it that knows the given component types: what a test
// of a module's templates starts from. The files are written before anything loads, as the loader
// lists a folder once.
class TemplateTestFolder {
public:
    using RegisterTypes = void (*)(ComponentRegistry&);

    struct File {
        std::string_view Path;
        std::string_view Bytes;
    };

    TemplateTestFolder(std::initializer_list<RegisterTypes> types, std::initializer_list<File> files,
                       AssetLoader::DecodeMode mode = AssetLoader::DecodeMode::Full)
        : Loader(Folder.Path(), RegistryOf(types), mode) {
        for (const File& file : files) {
            Folder.Write(file.Path, file.Bytes);
        }
    }

    TempFolder Folder;
    AssetLoader Loader;

private:
    static std::shared_ptr<ComponentRegistry> RegistryOf(std::initializer_list<RegisterTypes> types) {
        auto registry = std::make_shared<ComponentRegistry>();
        for (const RegisterTypes registerTypes : types) {
            registerTypes(*registry);
        }
        return registry;
    }
};

} // namespace Platform
