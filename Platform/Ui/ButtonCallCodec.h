/*
 * Reads one entry of a button's click list from JSON and resolves its operation at once, so a
 * click needs no lookup by name. Read checks the shape of the entry, FindOperation splits the name
 * and asks the loader's registry, and the optional target goes to the codec for object references.
 * The code after each Fail relies on it not returning.
 */
#pragma once

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/FieldCodec.h"
#include "Platform/Ui/ButtonCall.h"

#include <string>

namespace Platform {

// {"Call": "Type.Operation", "Target": "#Path"} with Target optional. The type and its operation
// must be registered: a misspelt name fails when the template is read, not at the first click.
template <>
struct FieldCodec<Ui::ButtonCall> {
    static void Read(const nlohmann::json& value, Ui::ButtonCall& out, ValueReader& reader) {
        if (!value.is_object()) {
            reader.Fail("expected {\"Call\": \"Type.Operation\"}, not " + ValueReader::Show(value));
        }
        for (const auto& [name, member] : value.items()) {
            if (name != "Call" && name != "Target") {
                reader.Fail("unknown member " + name + " (members: Call, Target)");
            }
        }
        const auto call = value.find("Call");
        if (call == value.end() || !call->is_string()) {
            reader.Fail("Call needs \"Type.Operation\", such as \"Store.OpenStore\"");
        }
        out.Call = call->get<std::string>();
        out.Operation = FindOperation(out.Call, reader);
        // Cleared first, so an entry without a target keeps nothing from an earlier read into the
        // same object.
        out.Target = {};
        out.Targeted = value.contains("Target");
        if (const auto target = value.find("Target"); target != value.end()) {
            auto scope = reader.Enter("Target");
            FieldCodec<Ref<GameObject>>::Read(*target, out.Target, reader);
        }
    }

private:
    static RegisteredType::CallOperation FindOperation(const std::string& call, ValueReader& reader) {
        const std::size_t dot = call.find('.');
        // "Store.OpenStore" has its dot at 5 and splits into "Store" and "OpenStore". No dot,
        // ".OpenStore" and "Store." are refused. With several dots the first one splits, so the
        // rest belongs to the operation's name.
        if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
            reader.Fail("Call needs \"Type.Operation\", not \"" + call + "\"");
        }
        const std::string typeName = call.substr(0, dot);
        const std::string operationName = call.substr(dot + 1);
        const RegisteredType* type = reader.Loader().Registry().Find(typeName);
        // A registered type of another category is refused like an unknown one, since a call runs
        // on a component.
        if (type == nullptr || type->TypeCategory() != RegisteredType::Category::Component) {
            reader.Fail("no component type " + typeName + " for the call " + call);
        }
        const RegisteredType::OperationInfo* operation = type->FindOperation(operationName);
        if (operation == nullptr) {
            reader.Fail(typeName + " has no operation " + operationName +
                        " (operations: " + type->OperationList() + ")");
        }
        return operation->Call;
    }
};

} // namespace Platform
