/*
 * Turns the tree models into the JSON text of their asset files, held in a map from path to
 * content; nothing is put on disk here. All() walks the ladder, writes each model's layers with
 * MeshText() and its template with TemplateText(), then adds the shared materials. Floats go
 * through Number(). Files refer to each other by "@" and a path, so the paths in RendererText()
 * must stay equal to the map's keys without ".json".
 */
#include "Tools/TreeModels/TreeAssetFiles.h"

#include "Tools/TreeModels/TreeLadder.h"
#include "Tools/TreeModels/TreeMaterial.h"

#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <string_view>

namespace TreeModels {

namespace {

// Tied to the pad width of 4 in Number(): a remainder below 10000 has at most four digits, so
// change both together.
constexpr long long DecimalScale = 10000;

// Strings are built by appending: GCC 12 warns falsely (-Wrestrict) about "text" + std::string&&.
std::string Joined(std::initializer_list<std::string_view> pieces) {
    // The pieces are views, often of temporaries such as the result of std::to_string, which live
    // only until the calling expression ends; copying the text here makes the result independent
    // of them.
    std::string text;
    for (const std::string_view piece : pieces) {
        text.append(piece);
    }
    return text;
}

// Meant for 0 to 99, where names sort in level order: 7 gives "07", 21 gives "21".
std::string TwoDigits(int level) {
    return Joined({level < 10 ? "0" : "", std::to_string(level)});
}

// Four decimals at most, no trailing zeros, never "-0": plain integer arithmetic after one rounding.
std::string Number(float value) {
    // Needs a finite value. -0.05 becomes -500: the whole part is "-0" and the remainder "500",
    // which is padded to "0500" and trimmed to "05", so it reads "-0.05".
    const long long scaled = std::llround(static_cast<double>(value) * static_cast<double>(DecimalScale));
    // Catches small negatives too: -0.00004 rounds to 0 and must not keep its minus sign.
    if (scaled == 0) {
        return "0";
    }
    const long long magnitude = std::llabs(scaled);
    std::string text = Joined({scaled < 0 ? "-" : "", std::to_string(magnitude / DecimalScale)});
    std::string fraction = std::to_string(magnitude % DecimalScale);
    // Without the padding, 1.05 would leave "500" and come out as "1.5".
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? text : Joined({text, ".", fraction});
}

std::string Numbers(std::initializer_list<float> values) {
    std::string text = "[";
    for (const float value : values) {
        text.append(text.size() > 1 ? ", " : "").append(Number(value));
    }
    return text + "]";
}

std::string Vector(const glm::vec3& v) {
    return Numbers({v.x, v.y, v.z});
}

std::string Vector(const glm::vec4& v) {
    return Numbers({v.x, v.y, v.z, v.w});
}

// Adds no escapes, so the text must hold no quote, backslash or control character.
std::string Quoted(std::string_view text) {
    return Joined({"\"", text, "\""});
}

// The value goes in as finished JSON: strings must come through Quoted() first, while numbers,
// arrays and true or false go in bare.
std::string Member(std::string_view key, std::string_view value) {
    return Joined({Quoted(key), ": ", value});
}

const char* ShapeName(Platform::MeshShape shape) {
    switch (shape) {
    case Platform::MeshShape::Box:
        return "Box";
    case Platform::MeshShape::Plane:
        return "Plane";
    case Platform::MeshShape::Cylinder:
        return "Cylinder";
    case Platform::MeshShape::Cone:
        return "Cone";
    case Platform::MeshShape::Sphere:
        return "Sphere";
    case Platform::MeshShape::Icosphere:
        return "Icosphere";
    }
    // Reached for a value without a case; the switch has no default, so that compilers can warn
    // when a shape is added.
    return "Box";
}

// Only the sizes that the shape reads.
std::vector<std::string> SizeMembers(const Platform::MeshPart& part) {
    switch (part.Shape) {
    case Platform::MeshShape::Box:
        return {Member("Size", Vector(part.Size))};
    case Platform::MeshShape::Plane:
        return {Member("Size", Vector(part.Size)), Member("Segments", std::to_string(part.Segments)),
                Member("Rings", std::to_string(part.Rings))};
    case Platform::MeshShape::Cylinder:
    case Platform::MeshShape::Cone:
        return {Member("Radius", Number(part.Radius)), Member("Height", Number(part.Height)),
                Member("Segments", std::to_string(part.Segments))};
    case Platform::MeshShape::Sphere:
        return {Member("Radius", Number(part.Radius)), Member("Segments", std::to_string(part.Segments)),
                Member("Rings", std::to_string(part.Rings))};
    case Platform::MeshShape::Icosphere:
        return {Member("Radius", Number(part.Radius)),
                Member("Subdivisions", std::to_string(part.Subdivisions))};
    }
    return {};
}

bool IsIdentity(const std::string& written, std::initializer_list<float> identity) {
    // Compares the written text, not the floats, so a value that rounds to the identity counts as
    // well: 0.99999 is written as "1". The quaternion [0, 0, 0, -1] turns nothing either, yet it
    // is written out.
    return written == Numbers(identity);
}

std::string PartText(const Platform::MeshPart& part) {
    std::vector<std::string> members{Member("Shape", Quoted(ShapeName(part.Shape)))};
    for (std::string& size : SizeMembers(part)) {
        members.push_back(std::move(size));
    }
    members.push_back(Member("Position", Vector(part.Position)));
    // A file's quaternion is [x, y, z, w].
    const std::string rotation =
        Numbers({part.Rotation.x, part.Rotation.y, part.Rotation.z, part.Rotation.w});
    // Left out when it changes nothing; whatever reads the file has to take a missing Rotation or
    // Scale as the identity.
    if (!IsIdentity(rotation, {0, 0, 0, 1})) {
        members.push_back(Member("Rotation", rotation));
    }
    const std::string scale = Vector(part.Scale);
    if (!IsIdentity(scale, {1, 1, 1})) {
        members.push_back(Member("Scale", scale));
    }
    members.push_back(Member("Colour", Vector(part.Colour)));
    std::string text = "{ ";
    for (std::size_t i = 0; i < members.size(); ++i) {
        text += (i > 0 ? ", " : "") + members[i];
    }
    return text + " }";
}

// Only the body casts the tree's shadow.
std::string RendererText(const TreeModel& model, TreeSurface surface) {
    const TreeMaterial& material = TreeMaterial::Of(surface);
    // Carries its own leading comma, so that the other surfaces leave no stray one.
    const std::string shadow =
        surface == TreeSurface::Lit ? Joined({", ", Member("ShadowRadius", Number(model.ShadowRadius))}) : "";
    return Joined({"{ ", Member("type", Quoted("MeshRenderer")), ", ",
                   Member("Mesh", Quoted(Joined({"@", TreeAssetFiles::MeshAssetPath(model.Level, surface)}))),
                   ", ", Member("Material", Quoted(Joined({"@Materials/", material.AssetName}))), shadow,
                   " }"});
}

std::string MaterialText(const TreeMaterial& material) {
    return Joined({"{ ", Member("type", Quoted("Material")), ", ",
                   Member("BaseColour", Vector(material.BaseColour)), ", ",
                   Member("Lit", material.Lit ? "true" : "false"), ", ",
                   Member("Transparent", material.Transparent ? "true" : "false"), " }\n"});
}

} // namespace

std::string TreeAssetFiles::MeshAssetPath(int level, TreeSurface surface) {
    const std::string_view child = TreeMaterial::Of(surface).ChildName;
    return Joined({"TreeMeshes/TreeMesh_", TwoDigits(level), child.empty() ? "" : "_", child});
}

std::string TreeAssetFiles::TemplateName(int level) {
    return Joined({"PrefabTree_", TwoDigits(level)});
}

std::string TreeAssetFiles::MeshText(const std::vector<Platform::MeshPart>& parts) {
    std::string text = "{ \"type\": \"Mesh\", \"Parts\": [\n";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text.append("    ").append(PartText(parts[i])).append(i + 1 < parts.size() ? ",\n" : "\n");
    }
    return text + "] }\n";
}

std::string TreeAssetFiles::TemplateText(const TreeModel& model) {
    // The root refers to the Lit mesh whether or not Layers has one, while All() writes meshes
    // only for the layers present: a model needs a Lit layer for that reference to lead to a file.
    std::string text =
        Joined({"{\n    ", Member("name", Quoted(TemplateName(model.Level))), ",\n    ",
                Member("components", Joined({"[ ", RendererText(model, TreeSurface::Lit), " ]"}))});
    std::vector<std::string> children;
    for (const auto& [surface, parts] : model.Layers) {
        if (surface != TreeSurface::Lit) {
            children.push_back(
                Joined({"{ ", Member("name", Quoted(TreeMaterial::Of(surface).ChildName)), ", ",
                        Member("components", Joined({"[ ", RendererText(model, surface), " ]"})), " }"}));
        }
    }
    if (!children.empty()) {
        text += ",\n    \"children\": [\n";
        for (std::size_t i = 0; i < children.size(); ++i) {
            text.append("        ").append(children[i]).append(i + 1 < children.size() ? ",\n" : "\n");
        }
        text += "    ]";
    }
    return text + "\n}\n";
}

std::map<std::string, std::string> TreeAssetFiles::All() {
    std::map<std::string, std::string> files;
    for (const TreeModel& model : TreeLadder::All()) {
        const int level = model.Level;
        for (const auto& [surface, parts] : model.Layers) {
            files[Joined({MeshAssetPath(level, surface), ".json"})] = MeshText(parts);
        }
        files[Joined({"TreePrefabs/", TemplateName(level), ".prefab.json"})] = TemplateText(model);
    }
    // Outside the level loop because the levels share the materials; RendererText() refers to them
    // by the same AssetName.
    for (const TreeMaterial& material : TreeMaterial::All()) {
        files[Joined({"Materials/", material.AssetName, ".json"})] = MaterialText(material);
    }
    return files;
}

std::vector<std::string> TreeAssetFiles::OwnedFolders() {
    // Materials is not listed, though All() writes there too, so an extra file in it does not
    // count as stale.
    return {"TreeMeshes", "TreePrefabs"};
}

} // namespace TreeModels
