#pragma once

#include "Platform/Assets/AssetKind.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Platform {

class AssetLoader;
class GameObject;

// What the field readers of one asset file share: where in the file they are (for messages), the
// loader for "@Path" asset references, and the template whose objects "#Child/Path" references name.
// Object references are resolved after the whole template exists, so they may point anywhere in it.
class ValueReader {
public:
    // `templateRoot` is null for a data asset, which cannot refer to objects.
    ValueReader(AssetLoader& loader, std::string file, GameObject* templateRoot);

    // Adds a piece to the location ("component TreeComp", "field Speed") until the scope ends.
    class Scope {
    public:
        // Restores the location by cutting it back to `length`, or, after EnterObject, to `saved`.
        Scope(ValueReader& reader, std::size_t length, std::string saved = {})
            : _reader(reader), _length(length), _saved(std::move(saved)) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() {
            if (_saved.empty()) {
                _reader._location.resize(_length);
            } else {
                _reader._location = std::move(_saved);
            }
        }

    private:
        ValueReader& _reader;
        std::size_t _length;
        std::string _saved;
    };
    [[nodiscard]] Scope Enter(std::string_view piece);
    // Starts the location again after the file's name: the object a template part belongs to.
    [[nodiscard]] Scope EnterObject(std::string_view objectPath);

    // The loader of the file being read (its registry names the types and their operations).
    AssetLoader& Loader() const { return _loader; }

    // "Trees/Tree_03.prefab.json: component TreeComp: field Speed".
    const std::string& Location() const { return _location; }
    // Raises AssetError: the location, then the problem.
    [[noreturn]] void Fail(std::string_view problem) const;
    // A value as it stands in the file, shortened for messages.
    static std::string Show(const nlohmann::json& value);

    // "@Path/To/Asset" as an A; null for JSON null. A missing asset or one of another kind fails; so
    // does a damaged one, but for an audio clip, which is logged and read as null.
    template <class A>
    std::shared_ptr<A> ReadAsset(const nlohmann::json& value) {
        if (value.is_null()) {
            return nullptr;
        }
        const std::string expected = ExpectedKind<A>();
        std::shared_ptr<Asset> asset = LoadReferenced(AssetPathOf(value), AssetKindsOf<A>(), expected);
        if (asset == nullptr) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (!typed) {
            Fail(asset->Path() + " is " + WithArticle(asset->KindName()) + ", not " + WithArticle(expected));
        }
        return typed;
    }

    // "#Child/Grandchild" (relative to the template's root, "#" for the root itself): `assign` runs
    // with the object once the template is complete, with the location as it is now.
    using AssignObject = std::function<void(GameObject& target, ValueReader& reader)>;
    void ReadObjectRef(const nlohmann::json& value, AssignObject assign);
    // Runs the assignments of every object reference read; fails for a path that names no object.
    void ResolveObjectRefs();

    static std::string WithArticle(std::string_view noun);
    // The registered name of a type, or its C++ name when it is not registered.
    std::string RegisteredName(const std::type_info& type) const;

private:
    struct PendingRef {
        std::string Location;
        std::string ObjectPath;
        AssignObject Assign;
    };

    template <class A>
    std::string ExpectedKind() const {
        if constexpr (std::is_same_v<A, Template>) {
            return "template";
        } else if constexpr (std::is_same_v<A, Sprite>) {
            return "sprite";
        } else if constexpr (std::is_same_v<A, AudioClip>) {
            return "audio clip";
        } else if constexpr (std::is_same_v<A, TextAsset>) {
            return "text asset";
        } else if constexpr (std::is_same_v<A, DataAsset>) {
            return "data asset";
        } else if constexpr (std::is_base_of_v<DataAsset, A>) {
            return RegisteredName(typeid(A));
        } else {
            return "asset";
        }
    }
    std::string AssetPathOf(const nlohmann::json& value) const;
    std::shared_ptr<Asset> LoadReferenced(const std::string& path, AssetKinds kinds,
                                          const std::string& expected);

    AssetLoader& _loader;
    std::string _file;
    std::string _location;
    GameObject* _templateRoot;
    std::vector<PendingRef> _pending;
};

} // namespace Platform
