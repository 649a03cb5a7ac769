/*
 * Keeps the registered types and finds them by name or by C++ type. Add stores a type once and
 * enters it in both indexes, which the two Find overloads read.
 */
#include "Platform/Assets/ComponentRegistry.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/TypeName.h"

namespace Platform {

const RegisteredType* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it != _byName.end() ? it->second : nullptr;
}

const RegisteredType* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it != _byType.end() ? it->second : nullptr;
}

// Works for unregistered types too, so a caller gets a name for any type without checking first.
std::string ComponentRegistry::NameOf(const std::type_info& type) const {
    const RegisteredType* registered = Find(std::type_index(type));
    return registered != nullptr ? registered->Name() : DemangledName(type);
}

RegisteredType& ComponentRegistry::Add(std::string name, std::type_index type,
                                       RegisteredType::Category category) {
    if (name.empty()) {
        throw GameError("A registered type needs a name");
    }
    // The checks come before the first change, so a refused registration leaves the list and both
    // indexes as they were.
    if (Find(name) != nullptr) {
        throw GameError("Type name " + name + " is registered twice");
    }
    if (const RegisteredType* other = Find(type)) {
        throw GameError("Type " + name + " is already registered as " + other->Name());
    }
    // The unique_ptr keeps the object's address fixed while the vector grows; the indexes and the
    // returned reference depend on that. The name has been moved from, so the next line takes it
    // from the stored object.
    auto& added = _types.emplace_back(std::make_unique<RegisteredType>(std::move(name), type, category));
    _byName.emplace(added->Name(), added.get());
    _byType.emplace(type, added.get());
    return *added;
}

} // namespace Platform
