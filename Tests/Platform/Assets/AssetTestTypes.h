/*
 * Supplies the component and data asset types that the loader tests read from files, the registry
 * that ties the names in those files to C++ members, and the folders to read from.
 * MakeTestRegistry() creates a registry and RegisterTestTypes() fills it, before a loader receives
 * it. Loading a TestTreeData runs a hook that asks a loader for two further assets.
 * TempAssetFolder keeps its asset root one level down, so that a test can also place files beyond
 * it.
 */
#pragma once

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace AssetTests {

// Counts the engine moments it receives, so a test can see which hooks ran.
struct Probe : Platform::ComponentOf<Probe> {
    int CreateCount = 0;
    int EnableCount = 0;
    int StartCount = 0;

protected:
    void OnCreate() override { ++CreateCount; }
    void OnEnable() override { ++EnableCount; }
    void OnStart() override { ++StartCount; }
};

// A component with a field of every supported kind.
struct Mover : Platform::ComponentOf<Mover> {
    float Speed = 0;
    int Count = 0;
    bool Flag = false;
    std::string Label;
    double Weight = 0;
    glm::vec3 Offset{0.0f};
    glm::vec4 Colour{0.0f};
    std::vector<int> Steps;
    // Refs point at game objects and components, while the shared pointers below hold assets.
    Platform::Ref<Platform::GameObject> Target;
    Platform::Ref<Platform::GameObject> Self;
    Platform::Ref<Probe> Buddy;
    std::shared_ptr<Platform::Sprite> Icon;
    // Filled from a string such as "@Loop/B", which makes loading this component load another
    // template; the circular reference tests rely on that.
    std::shared_ptr<Platform::Template> Spawn;
    std::vector<Platform::Ref<Platform::GameObject>> Waypoints;
};

// A plain data asset.
struct Note : Platform::DataAsset {
    std::string Text;
    double Weight = 0;
    std::shared_ptr<Platform::Sprite> Picture;
};

// A catalogue entry in the shape the game's own uses: its set-up hook loads the model and the
// picture named after the piece of its asset name after the first '_'.
class TestTreeData : public Platform::DataAsset {
public:
    // Starts at -1 so that a level of 0 read from a file differs from one never set.
    int Level = -1;
    std::string Description;
    std::shared_ptr<Platform::Template> TreePrefab;
    std::shared_ptr<Platform::Sprite> TreeSprite;
    // Counts runs of the set-up hook. Like the two pointers above it is not registered as a field,
    // so only the hook changes it.
    int SetUps = 0;

    static void Register(Platform::ComponentRegistry& registry) {
        registry.Register<TestTreeData>("TestTreeData")
            .Field("Level", &TestTreeData::Level)
            .Field("Description", &TestTreeData::Description);
    }

protected:
    // Needs the asset's name to be set already. Having no '_' in the name is an error, but a
    // missing template or sprite just leaves its pointer null.
    void OnLoaded(Platform::AssetLoader& loader) override {
        ++SetUps;
        const std::string& name = Name();
        const auto first = name.find('_');
        if (first == std::string::npos) {
            throw Platform::GameError("no suffix in " + name);
        }
        const auto second = name.find('_', first + 1);
        // For Tree_Oak_01 the underscores are at 4 and 8, so 3 characters from 5 give Oak and the
        // base is PrefabTree_Oak. With Tree_Oak there is no second one, and npos takes the rest of
        // the name.
        const std::string base =
            "PrefabTree_" +
            name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        TreePrefab = loader.Load<Platform::Template>("TreePrefabs/" + base);
        TreeSprite = loader.Load<Platform::Sprite>("TreeSprites/" + base);
    }
};

inline void RegisterTestTypes(Platform::ComponentRegistry& registry) {
    registry.Register<Probe>("Probe");
    // The strings are the names used in asset files and in error messages, so changing one means
    // changing the fixtures and expected messages too.
    registry.Register<Mover>("Mover")
        .Field("Speed", &Mover::Speed)
        .Field("Count", &Mover::Count)
        .Field("Flag", &Mover::Flag)
        .Field("Label", &Mover::Label)
        .Field("Weight", &Mover::Weight)
        .Field("Offset", &Mover::Offset)
        .Field("Colour", &Mover::Colour)
        .Field("Steps", &Mover::Steps)
        .Field("Target", &Mover::Target)
        .Field("Self", &Mover::Self)
        .Field("Buddy", &Mover::Buddy)
        .Field("Icon", &Mover::Icon)
        .Field("Spawn", &Mover::Spawn)
        .Field("Waypoints", &Mover::Waypoints);
    registry.Register<Note>("Note")
        .Field("Text", &Note::Text)
        .Field("Weight", &Note::Weight)
        .Field("Picture", &Note::Picture);
    TestTreeData::Register(registry);
}

inline std::shared_ptr<Platform::ComponentRegistry> MakeTestRegistry() {
    auto registry = std::make_shared<Platform::ComponentRegistry>();
    RegisterTestTypes(*registry);
    return registry;
}

// The committed fixtures.
inline std::filesystem::path FixtureAssets() {
    // GROVE_TEST_DATA must be defined by the build. The path test that goes up and back down
    // through "../Assets" relies on this last folder name.
    return std::filesystem::path(GROVE_TEST_DATA) / "Assets";
}

// An asset folder of the test's own, removed at the end.
class TempAssetFolder {
public:
    TempAssetFolder() {
        // The counter separates folders made within one process, and the process id separates
        // processes running at once.
        static int made = 0;
        _path = std::filesystem::temp_directory_path() /
                ("grove-assets-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path / "Root");
    }
    ~TempAssetFolder() {
        // The overload taking an error code reports failure through it instead of throwing, which
        // must not happen in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other is still in use.
    TempAssetFolder(const TempAssetFolder&) = delete;
    TempAssetFolder& operator=(const TempAssetFolder&) = delete;

    // The asset folder; its parent holds things outside it.
    std::filesystem::path Root() const { return _path / "Root"; }
    std::filesystem::path Outside() const { return _path; }

    void Write(const std::string& relative, std::string_view contents) const {
        WriteAt(Root() / relative, contents);
    }
    // Static and given a full path, so it can also write outside the root. Missing parent folders
    // are created.
    static void WriteAt(const std::filesystem::path& file, std::string_view contents) {
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the bytes exactly as given, and truncation lets a second write replace
        // a longer file.
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }

private:
    std::filesystem::path _path;
};

// Returns the raw bytes; a file that cannot be opened gives an empty string, just as an empty file
// does.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

} // namespace AssetTests
