/*
 * Turns the references in one asset file into assets and objects, and words the errors for values
 * it cannot use. Scopes change one shared location string as readers descend, and Fail puts it
 * before the problem. Assets load at once, while object references wait in a list for
 * ResolveObjectRefs, which must run after the last ReadObjectRef.
 */
#include "Platform/Assets/ValueReader.h"

#include "Platform/Assets/AssetError.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"

namespace Platform {

// _file is declared before _location, so it copies the name before _location takes it by move.
ValueReader::ValueReader(AssetLoader& loader, std::string file, GameObject* templateRoot)
    : _loader(loader), _file(file), _location(std::move(file)), _templateRoot(templateRoot) {}

// From "a.json" (length 6), "field Speed" makes "a.json: field Speed", and the scope's end cuts it
// back to 6. Nested scopes must end in reverse order.
ValueReader::Scope ValueReader::Enter(std::string_view piece) {
    const std::size_t length = _location.size();
    _location += ": ";
    _location += piece;
    return Scope(*this, length);
}

ValueReader::Scope ValueReader::EnterObject(std::string_view objectPath) {
    // Saved whole, because the new location replaces the old one instead of extending it.
    std::string saved = std::move(_location);
    _location = _file + ": object " + std::string(objectPath);
    return Scope(*this, 0, std::move(saved));
}

void ValueReader::Fail(std::string_view problem) const {
    throw AssetError(_location + ": " + std::string(problem));
}

std::string ValueReader::Show(const nlohmann::json& value) {
    constexpr std::size_t longest = 40;
    std::string text = value.dump();
    if (text.size() > longest) {
        text.resize(longest);
        text += "...";
    }
    return text;
}

std::string ValueReader::WithArticle(std::string_view noun) {
    const bool vowel =
        !noun.empty() && std::string_view("aeiouAEIOU").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

std::string ValueReader::RegisteredName(const std::type_info& type) const {
    return _loader.Registry().NameOf(type);
}

std::string ValueReader::AssetPathOf(const nlohmann::json& value) const {
    if (!value.is_string() || !value.get_ref<const std::string&>().starts_with('@')) {
        Fail("expected an asset reference \"@Path/To/Asset\", not " + Show(value));
    }
    return value.get<std::string>().substr(1);
}

// Returns null only for a damaged audio clip; other problems throw.
std::shared_ptr<Asset> ValueReader::LoadReferenced(const std::string& path, AssetKinds kinds,
                                                   const std::string& expected) {
    AssetLoader::Lookup lookup;
    try {
        lookup = _loader.LoadOrThrow(path, kinds);
    } catch (const AssetError& error) {
        // A damaged sound is told and left out: the game goes on without it, silent there.
        if (kinds == AssetKindsOf<AudioClip>()) {
            _loader.Report(_location + ": " + error.what() + " (it stays silent)");
            return nullptr;
        }
        // The referenced file's own message, after where it was referenced.
        Fail(error.what());
    }
    // Tested before Found, so an asset of the wrong kind is not reported as missing.
    if (lookup.OtherKind) {
        Fail(path + " is " + WithArticle(KindName(*lookup.OtherKind)) + ", not " + WithArticle(expected));
    }
    if (!lookup.Found) {
        Fail("no asset " + path);
    }
    return lookup.Found;
}

void ValueReader::ReadObjectRef(const nlohmann::json& value, AssignObject assign) {
    if (value.is_null()) {
        return;
    }
    if (!value.is_string() || !value.get_ref<const std::string&>().starts_with('#')) {
        Fail("expected an object reference \"#Child/Path\" (\"#\" for the root), not " + Show(value));
    }
    // Nothing is queued without a root, so ResolveObjectRefs can use _templateRoot unchecked.
    if (_templateRoot == nullptr) {
        Fail("object references can only be used in templates");
    }
    // The location is copied because its scopes may have ended by the time the reference is
    // resolved. "#Leaves" is kept as "Leaves", and "#" as an empty path.
    _pending.push_back({_location, value.get<std::string>().substr(1), std::move(assign)});
}

void ValueReader::ResolveObjectRefs() {
    const std::string location = _location;
    // An Assign must not call ReadObjectRef, since growing _pending would invalidate this loop.
    for (PendingRef& pending : _pending) {
        _location = pending.Location;
        GameObject* target =
            pending.ObjectPath.empty() ? _templateRoot : _templateRoot->FindChild(pending.ObjectPath);
        if (target == nullptr) {
            Fail("no object " + pending.ObjectPath + " in the template");
        }
        pending.Assign(*target, *this);
    }
    _pending.clear();
    _location = location;
}

} // namespace Platform
