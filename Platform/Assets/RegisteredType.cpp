/*
 * Keeps a type's fields and operations in two lists and finds entries by exact name, searching
 * from the front. The Add methods refuse a name already present, so a search has at most one
 * match. SetField carries a JSON member to an object: it finds the entry, then passes the object
 * and value to that entry's stored function.
 */
#include "Platform/Assets/RegisteredType.h"

#include "Platform/Assets/ValueReader.h"
#include "Platform/Core/GameError.h"

#include <algorithm>

namespace Platform {

const RegisteredType::FieldInfo* RegisteredType::FindField(std::string_view name) const {
    auto it = std::find_if(_fields.begin(), _fields.end(),
                           [name](const FieldInfo& field) { return field.Name == name; });
    // Points into the vector, so a later AddField may leave it dangling.
    return it != _fields.end() ? &*it : nullptr;
}

void RegisteredType::SetField(void* self, std::string_view name, const nlohmann::json& value,
                              ValueReader& reader) const {
    const FieldInfo* field = FindField(name);
    if (field == nullptr) {
        // Fail throws, so field is not null past this block.
        reader.Fail("unknown field " + std::string(name) + " (fields: " + FieldList() + ")");
    }
    // Named so that it lives until Read is done: errors raised there carry the field's name, and
    // the location is cut back afterwards, also on a throw.
    auto scope = reader.Enter("field " + std::string(name));
    field->Read(self, value, reader);
}

std::string RegisteredType::FieldList() const {
    if (_fields.empty()) {
        return "none";
    }
    std::string list;
    for (const FieldInfo& field : _fields) {
        if (!list.empty()) {
            list += ", ";
        }
        list += field.Name;
    }
    return list;
}

const RegisteredType::OperationInfo* RegisteredType::FindOperation(std::string_view name) const {
    auto it = std::find_if(_operations.begin(), _operations.end(),
                           [name](const OperationInfo& operation) { return operation.Name == name; });
    return it != _operations.end() ? &*it : nullptr;
}

std::string RegisteredType::OperationList() const {
    std::string list;
    for (const OperationInfo& operation : _operations) {
        list += (list.empty() ? "" : ", ") + operation.Name;
    }
    return list.empty() ? "none" : list;
}

void RegisteredType::AddOperation(std::string name, CallOperation call) {
    if (name.empty()) {
        throw GameError(_name + ": an operation needs a name");
    }
    if (FindOperation(name) != nullptr) {
        throw GameError(_name + ": operation " + name + " is registered twice");
    }
    _operations.push_back({std::move(name), std::move(call)});
}

// A data type may have a field called "enabled". The checks come before the push_back, so a
// refused name leaves the list unchanged.
void RegisteredType::AddField(std::string name, ReadField read) {
    // Members that the file formats use for themselves cannot be fields.
    const bool reserved = name == "type" || (_category == Category::Component && name == "enabled");
    if (name.empty() || reserved) {
        throw GameError(_name + ": \"" + name + "\" cannot be the name of a field");
    }
    if (FindField(name) != nullptr) {
        throw GameError(_name + ": field " + name + " is registered twice");
    }
    _fields.push_back({std::move(name), std::move(read)});
}

} // namespace Platform
