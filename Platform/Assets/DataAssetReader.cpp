/*
 * Turns parsed JSON into a data asset: it checks the object and looks its "type" up in the
 * registry, makes a default instance, then passes the remaining members to that type's field
 * setters. One ValueReader, made with the file's label, reports the failures. The checks rely on
 * Fail not returning, since the code after them uses what they tested.
 */
#include "Platform/Assets/DataAssetReader.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/ValueReader.h"

namespace Platform {

std::shared_ptr<DataAsset> DataAssetReader::Read(const nlohmann::json& file, const std::string& label,
                                                 AssetLoader& loader) {
    ValueReader reader(loader, label, nullptr);
    const ComponentRegistry& registry = loader.Registry();
    if (!file.is_object()) {
        reader.Fail("a data asset is a JSON object with a \"type\", not " + ValueReader::Show(file));
    }
    auto typeMember = file.find("type");
    if (typeMember == file.end() || !typeMember->is_string()) {
        reader.Fail("a data asset needs a \"type\" string");
    }
    const std::string& typeName = typeMember->get_ref<const std::string&>();
    const RegisteredType* type = registry.Find(typeName);
    if (type == nullptr) {
        reader.Fail("unknown data asset type " + typeName);
    }
    if (type->TypeCategory() != RegisteredType::Category::Data) {
        reader.Fail(typeName + " is a component type, not a data asset type");
    }
    void* self = nullptr;
    std::shared_ptr<DataAsset> made;
    try {
        // The setters need the address of the object as its own type, which MakeData puts in
        // `self`; `made` owns the object.
        made = type->MakeData(self);
    } catch (const std::exception& error) {
        reader.Fail(typeName + " cannot be made: " + error.what());
    }
    auto scope = reader.Enter(typeName);
    for (const auto& [key, value] : file.items()) {
        if (key == "type") {
            continue;
        }
        type->SetField(self, key, value, reader);
    }
    return made;
}

} // namespace Platform
