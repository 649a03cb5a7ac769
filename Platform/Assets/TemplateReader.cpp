/*
 * Builds a tree of GameObjects from parsed JSON in one depth-first walk, then ties its inner
 * references together. Read makes the root and a ValueReader that travels along; ReadObject fills
 * one object, hands its components to ReadComponent and calls itself for the children. The reader
 * carries the location for messages and gathers object references, which are resolved when the
 * walk is over. Problems found here are raised through reader.Fail, and the half-built tree goes
 * with the root's unique_ptr.
 */
#include "Platform/Assets/TemplateReader.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/AssetPath.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/FieldCodec.h"
#include "Platform/Assets/ValueReader.h"

#include <array>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

namespace {

// The members ReadObject accepts. One that it learns to read must be added here too, or
// CheckMembers rejects the file.
constexpr std::array<std::string_view, 8> ObjectMembers{"name",     "active", "tag",        "position",
                                                        "rotation", "scale",  "components", "children"};

// Reading recurses once a level; a file from outside may not exhaust the stack.
constexpr int DeepestNesting = 64;

void CheckMembers(const nlohmann::json& object, ValueReader& reader) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(ObjectMembers.begin(), ObjectMembers.end(), key) == ObjectMembers.end()) {
            reader.Fail("unknown member \"" + key + "\"");
        }
    }
}

// A missing member leaves `out` as it was, so the value the caller puts there first is the
// default.
template <class T>
void ReadMember(const nlohmann::json& object, std::string_view name, T& out, ValueReader& reader) {
    auto it = object.find(name);
    if (it != object.end()) {
        auto scope = reader.Enter(name);
        FieldCodec<T>::Read(*it, out, reader);
    }
}

glm::quat ReadRotation(const nlohmann::json& value, ValueReader& reader) {
    auto scope = reader.Enter("rotation");
    if (value.is_array() && value.size() == 4) {
        glm::vec4 xyzw{};
        FieldCodec<glm::vec4>::Read(value, xyzw, reader);
        // The file puts w last, while this glm constructor takes it first.
        const glm::quat rotation(xyzw.w, xyzw.x, xyzw.y, xyzw.z);
        // Normalizing divides by the length, so a quaternion too near 0 has to be refused first;
        // [0, 0, 0, 2] passes and becomes [0, 0, 0, 1].
        if (glm::length(rotation) < 1e-6f) {
            reader.Fail("a quaternion of length 0 is no rotation");
        }
        return glm::normalize(rotation);
    }
    if (!value.is_array() || value.size() != 3) {
        reader.Fail("expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w], not " +
                    ValueReader::Show(value));
    }
    glm::vec3 degrees{};
    FieldCodec<glm::vec3>::Read(value, degrees, reader);
    const glm::vec3 radians = glm::radians(degrees);
    // In a quaternion product the rightmost factor turns first: Z, then X, then Y. With [0, 90, 0]
    // the X and Z factors are identities, and the Y factor turns +Z onto +X.
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

void ReadComponent(const nlohmann::json& description, GameObject& object, const ComponentRegistry& registry,
                   ValueReader& reader) {
    if (!description.is_object()) {
        reader.Fail("a component is an object with a \"type\", not " + ValueReader::Show(description));
    }
    auto typeMember = description.find("type");
    if (typeMember == description.end() || !typeMember->is_string()) {
        reader.Fail("a component needs a \"type\" string");
    }
    const std::string& typeName = typeMember->get_ref<const std::string&>();
    auto scope = reader.Enter("component " + typeName);
    const RegisteredType* type = registry.Find(typeName);
    if (type == nullptr) {
        reader.Fail("unknown component type");
    }
    if (type->TypeCategory() != RegisteredType::Category::Component) {
        reader.Fail("a data asset type, not a component type");
    }
    // The field setters cast this pointer back with static_cast to the registered type, so it has
    // to be the address of that type itself, which a Component pointer need not be.
    void* self = nullptr;
    std::unique_ptr<Component> made;
    // Only the making is wrapped: a field that fails later raises an error that already carries
    // its location, and wrapping it would add a second one.
    try {
        made = type->MakeComponent(self);
    } catch (const std::exception& error) {
        reader.Fail(std::string("cannot be made: ") + error.what());
    }
    Component& component = object.AddComponent(std::move(made));
    // nlohmann::json keeps members sorted by key, so fields are set in that order and not in the
    // file's.
    for (const auto& [key, value] : description.items()) {
        if (key == "type") {
            continue;
        }
        if (key == "enabled") {
            auto enabledScope = reader.Enter("enabled");
            bool enabled = true;
            FieldCodec<bool>::Read(value, enabled, reader);
            component.SetEnabled(enabled);
            continue;
        }
        type->SetField(self, key, value, reader);
    }
}

void ReadObject(const nlohmann::json& description, GameObject& object, const ComponentRegistry& registry,
                ValueReader& reader, int depth) {
    // The root has depth 0, so depth 64 is still read and 65 fails.
    if (depth > DeepestNesting) {
        reader.Fail("objects are nested more than " + std::to_string(DeepestNesting) + " levels deep");
    }
    if (!description.is_object()) {
        reader.Fail("an object is a JSON object, not " + ValueReader::Show(description));
    }
    CheckMembers(description, reader);

    bool active = true;
    ReadMember(description, "active", active, reader);
    object.SetActive(active);
    std::string tag = object.Tag();
    ReadMember(description, "tag", tag, reader);
    object.SetTag(std::move(tag));
    glm::vec3 position(0.0f);
    ReadMember(description, "position", position, reader);
    object.SetLocalPosition(position);
    if (auto rotation = description.find("rotation"); rotation != description.end()) {
        object.SetLocalRotation(ReadRotation(*rotation, reader));
    }
    glm::vec3 scale(1.0f);
    ReadMember(description, "scale", scale, reader);
    object.SetLocalScale(scale);

    if (auto components = description.find("components"); components != description.end()) {
        if (!components->is_array()) {
            auto scope = reader.Enter("components");
            reader.Fail("expected an array, not " + ValueReader::Show(*components));
        }
        for (const auto& component : *components) {
            ReadComponent(component, object, registry, reader);
        }
    }
    if (auto children = description.find("children"); children != description.end()) {
        if (!children->is_array()) {
            auto scope = reader.Enter("children");
            reader.Fail("expected an array, not " + ValueReader::Show(*children));
        }
        for (const auto& child : *children) {
            std::string name;
            // For a child that is no object `named` is never looked at, since the condition tests
            // is_object first. The name is copied only once it is known to be a string. A '/' is
            // refused because it separates the names in "#Child/Path" references.
            auto named = child.is_object() ? child.find("name") : child.end();
            if (!child.is_object() || named == child.end() || !named->is_string() ||
                (name = named->get<std::string>()).empty() || name.find('/') != std::string::npos) {
                auto scope = reader.Enter("children");
                reader.Fail("a child needs a \"name\": a non-empty string without '/'");
            }
            GameObject& created = object.CreateChild(name);
            // Messages name the object by its path below the root.
            const std::string path = created.Path();
            // A path such as "Tree/Leaves/Left" is cut after its first slash to "Leaves/Left".
            auto scope = reader.EnterObject(path.substr(path.find('/') + 1));
            ReadObject(child, created, registry, reader, depth + 1);
        }
    }
}

} // namespace

std::shared_ptr<Template> TemplateReader::Read(const nlohmann::json& file, const std::string& label,
                                               std::string path, AssetLoader& loader) {
    const std::string name(AssetPath::NameOf(path));
    auto root = std::make_unique<GameObject>(name);
    ValueReader reader(loader, label, root.get());
    const ComponentRegistry& registry = loader.Registry();
    // A file that is no object falls through to ReadObject, which reports it. A given name that is
    // not a string differs from `name` too and fails.
    if (file.is_object()) {
        if (auto given = file.find("name"); given != file.end() && *given != name) {
            reader.Fail("the root is named " + ValueReader::Show(*given) +
                        " but a template's root carries its "
                        "asset name \"" +
                        name + "\"");
        }
    }
    ReadObject(file, *root, registry, reader, 0);
    // A component may refer to an object read after it, so this waits for the whole walk.
    reader.ResolveObjectRefs();
    return std::make_shared<Template>(std::move(path), std::move(root));
}

} // namespace Platform
