#pragma once

#include "Platform/Assets/DataAsset.h"
#include "Platform/Core/Component.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Platform {

class GameObject;
class Scene;
class ValueReader;

// What the component registry knows of one type: its name, how to make a default one, and the
// fields that asset files may set.
class RegisteredType {
public:
    enum class Category { Component, Data };

    // Sets the field of `self` (the made object, as its own type) from a JSON value.
    using ReadField = std::function<void(void* self, const nlohmann::json& value, ValueReader& reader)>;

    struct FieldInfo {
        std::string Name;
        ReadField Read;
    };

    // Runs an operation of a component type on the component of that type that `target` carries,
    // or, without a target, on the scene's first one; false when there is none to run it on.
    using CallOperation = std::function<bool(Scene& scene, GameObject* target)>;

    struct OperationInfo {
        std::string Name;
        CallOperation Call;
    };

    RegisteredType(std::string name, std::type_index type, Category category)
        : _name(std::move(name)), _type(type), _category(category) {}

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    Category TypeCategory() const { return _category; }

    const FieldInfo* FindField(std::string_view name) const;
    // Sets the field `name` of `self` from a file's member; fails through `reader` for a name that
    // is no field of this type.
    void SetField(void* self, std::string_view name, const nlohmann::json& value, ValueReader& reader) const;
    // The field names in registration order, for messages: "Speed, Target" ("none" without fields).
    std::string FieldList() const;

    // The operations that templates may bind to (a button's OnClick), by name.
    const OperationInfo* FindOperation(std::string_view name) const;
    // "Close, Open" ("none" without operations), for messages.
    std::string OperationList() const;

    // A default-constructed instance; `self` receives its address as its own type.
    std::unique_ptr<Component> MakeComponent(void*& self) const { return _makeComponent(self); }
    std::shared_ptr<DataAsset> MakeData(void*& self) const { return _makeData(self); }

private:
    friend class ComponentRegistry;
    template <class T>
    friend class TypeRegistration;

    // Raises GameError for a name used twice or one that asset files reserve ("type", "enabled").
    void AddField(std::string name, ReadField read);
    // Raises GameError for a name used twice or an empty one.
    void AddOperation(std::string name, CallOperation call);

    std::string _name;
    std::type_index _type;
    Category _category;
    std::vector<FieldInfo> _fields;
    std::vector<OperationInfo> _operations;
    std::function<std::unique_ptr<Component>(void*&)> _makeComponent;
    std::function<std::shared_ptr<DataAsset>(void*&)> _makeData;
};

} // namespace Platform
