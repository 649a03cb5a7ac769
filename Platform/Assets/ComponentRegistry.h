#pragma once

#include "Platform/Assets/DataAsset.h"
#include "Platform/Assets/RegisteredType.h"
#include "Platform/Assets/TypeRegistration.h"
#include "Platform/Core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Platform {

// The component types that templates may name, and the data asset types that ".json" assets may
// name, each with the fields that files may set. The game fills one registry at start-up:
//
//     registry.Register<TreeComp>("TreeComp").Field("GoldPrefab", &TreeComp::GoldPrefab);
//     registry.Register<TreeData>("TreeData").Field("Level", &TreeData::Level);
//
// A component type derives from Component; a data asset type from DataAsset. Both must be
// default-constructible. Registration errors (a name or type registered twice) raise GameError:
// they are the program's mistakes, not the files'.
class ComponentRegistry {
public:
    template <class T>
    TypeRegistration<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<DataAsset, T>,
                      "registered types are components or data assets");
        static_assert(std::is_default_constructible_v<T>, "registered types are default-constructible");
        if constexpr (std::is_base_of_v<Component, T>) {
            RegisteredType& type = Add(std::move(name), typeid(T), RegisteredType::Category::Component);
            type._makeComponent = [](void*& self) -> std::unique_ptr<Component> {
                auto made = std::make_unique<T>();
                self = made.get();
                return made;
            };
            return TypeRegistration<T>(type);
        } else {
            RegisteredType& type = Add(std::move(name), typeid(T), RegisteredType::Category::Data);
            type._makeData = [](void*& self) -> std::shared_ptr<DataAsset> {
                auto made = std::make_shared<T>();
                self = made.get();
                return made;
            };
            return TypeRegistration<T>(type);
        }
    }

    // Null when nothing is registered under that name or for that type.
    const RegisteredType* Find(std::string_view name) const;
    const RegisteredType* Find(std::type_index type) const;
    // The registered name of a type, or its C++ name when it is not registered.
    std::string NameOf(const std::type_info& type) const;

private:
    RegisteredType& Add(std::string name, std::type_index type, RegisteredType::Category category);

    std::vector<std::unique_ptr<RegisteredType>> _types;
    std::map<std::string, RegisteredType*, std::less<>> _byName;
    std::unordered_map<std::type_index, RegisteredType*> _byType;
};

} // namespace Platform
