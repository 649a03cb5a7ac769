/*
 * Turns an asset path into one shared object, reading the folder listing and then the file on
 * first use. The public loads open a CallScope and go through LoadOrThrow, which asks the cache,
 * then the sorted listing, then Read. Readers for data assets and templates are handed the loader
 * itself, so one load can start others before it has finished; the loading list and the call depth
 * are shared by all of these. Inside, failures travel as AssetError and become a logged message
 * and an empty result only at the two public-facing functions.
 */
#include "Platform/Assets/AssetLoader.h"

#include "Platform/Assets/AssetError.h"
#include "Platform/Assets/AssetFile.h"
#include "Platform/Assets/AssetPath.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/DataAssetReader.h"
#include "Platform/Assets/JsonFile.h"
#include "Platform/Assets/OggReader.h"
#include "Platform/Assets/PngReader.h"
#include "Platform/Assets/TemplateReader.h"
#include "Platform/Assets/TextReader.h"
#include "Platform/Assets/WavReader.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <new>

namespace fs = std::filesystem;

namespace Platform {

// A hook that calls Load while its own asset is being set up enters at depth 1, so an error it
// causes is still in LastError after the outer load succeeds.
AssetLoader::CallScope::CallScope(AssetLoader& loader) : _loader(loader) {
    if (_loader._depth++ == 0) {
        _loader._lastError.clear();
    }
}

// With A loading B and B referring back to A, the list holds A, B and the message ends "A -> B ->
// A". The throw comes before the push, and a constructor that throws gets no destructor call, so
// the marks of the outer loads stay in place.
AssetLoader::LoadingMark::LoadingMark(AssetLoader& loader, const std::string& path) : _loader(loader) {
    if (std::find(_loader._loading.begin(), _loader._loading.end(), path) != _loader._loading.end()) {
        std::string chain;
        for (const std::string& loading : _loader._loading) {
            chain += loading + " -> ";
        }
        throw AssetError("circular reference between assets: " + chain + path);
    }
    _loader._loading.push_back(path);
}

AssetLoader::AssetLoader(const fs::path& root, DecodeMode mode)
    : AssetLoader(root, std::make_shared<ComponentRegistry>(), mode) {}

AssetLoader::AssetLoader(const fs::path& root, std::shared_ptr<ComponentRegistry> registry, DecodeMode mode)
    : _registry(std::move(registry)), _mode(mode) {
    std::error_code error;
    // The root is stored with its links resolved because CheckInsideRoot compares resolved paths
    // with it purely as text.
    _root = fs::canonical(root, error);
    if (error || !fs::is_directory(_root, error)) {
        throw GameError("Asset folder not found: " + root.string());
    }
    if (_registry == nullptr) {
        throw GameError("An asset loader needs a component registry");
    }
}

AssetLoader::~AssetLoader() = default;

void AssetLoader::Report(const std::string& message) {
    Log::Error(message);
    _lastError = message;
}

// A missing asset and one of another kind both come back as null without a report; only a thrown
// AssetError is logged.
std::shared_ptr<Asset> AssetLoader::LoadChecked(std::string_view path, AssetKinds kinds) {
    CallScope call(*this);
    try {
        return LoadOrThrow(std::string(path), kinds).Found;
    } catch (const AssetError& error) {
        Report(error.what());
        return nullptr;
    }
}

std::vector<std::shared_ptr<Asset>> AssetLoader::LoadAllChecked(std::string_view folderPath,
                                                                AssetKinds kinds) {
    CallScope call(*this);
    try {
        const std::string folder = AssetPath::CheckFolder(folderPath);
        std::vector<std::string> names;
        for (const FolderEntry& entry : FolderAt(folder).Entries) {
            // Files that share an asset name are neighbours in the sorted listing, so comparing
            // with the last name is enough to ask for each name once. The clash itself is raised
            // by FindEntry during the load.
            if (Includes(kinds, entry.Kind) && (names.empty() || names.back() != entry.AssetName)) {
                names.push_back(entry.AssetName);
            }
        }
        std::vector<std::shared_ptr<Asset>> assets;
        assets.reserve(names.size());
        for (const std::string& name : names) {
            if (std::shared_ptr<Asset> asset = LoadOrThrow(AssetPath::Join(folder, name), kinds).Found) {
                assets.push_back(std::move(asset));
            }
        }
        return assets;
    } catch (const AssetError& error) {
        // The assets loaded before the failure are dropped from the result but stay cached for
        // later calls.
        Report(error.what());
        return {};
    }
}

AssetLoader::Lookup AssetLoader::LoadOrThrow(const std::string& path, AssetKinds kinds) {
    // Every road in passes here: a caller's path, a folder listing's and a file's "@Path".
    AssetPath::CheckAsset(path);
    // A cached asset of an unwanted kind is answered from its stored kind, without touching the
    // disk.
    if (auto cached = _cache.find(path); cached != _cache.end()) {
        if (!Includes(kinds, cached->second.Kind)) {
            return {nullptr, cached->second.Kind};
        }
        return {cached->second.Loaded, std::nullopt};
    }
    const FolderEntry* entry = FindEntry(path);
    if (entry == nullptr) {
        return {};
    }
    if (!Includes(kinds, entry->Kind)) {
        return {nullptr, entry->Kind};
    }
    std::shared_ptr<Asset> asset = Read(*entry, path, std::string(AssetPath::FolderOf(path)));
    // The entry is added only after Read returns. A failed load therefore leaves nothing behind,
    // and a file that refers back to itself misses the cache and is caught by LoadingMark.
    _cache.emplace(path, CacheEntry{asset, entry->Kind});
    return {std::move(asset), std::nullopt};
}

// A folder that does not exist gives an empty listing, which is remembered like any other. A
// listing that throws is not stored, so the next call reads the folder again.
const AssetLoader::Folder& AssetLoader::FolderAt(const std::string& folder) {
    if (auto known = _folders.find(folder); known != _folders.end()) {
        return known->second;
    }
    Folder listing;
    const fs::path directory = folder.empty() ? _root : _root / folder;
    std::error_code error;
    if (fs::is_directory(directory, error)) {
        CheckInsideRoot(directory, folder);
        for (auto it = fs::directory_iterator(directory, error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            // A separate error code lets an entry whose type cannot be read be skipped without
            // ending the loop as a failed listing.
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) {
                continue;
            }
            std::string fileName = it->path().filename().string();
            std::string assetName;
            if (std::optional<AssetKind> kind = KindOfFile(fileName, assetName)) {
                listing.Entries.push_back({std::move(assetName), std::move(fileName), *kind});
            }
        }
        if (error) {
            throw AssetError(AssetPath::Join(folder, "") + ": the folder cannot be listed");
        }
        // Ordinal order: std::string compares bytes as unsigned values.
        std::sort(listing.Entries.begin(), listing.Entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) {
                      // FindEntry's binary search and the duplicate check in LoadAllChecked both
                      // rely on the order by asset name. The file name breaks ties, so a clash
                      // message lists its files in the same order every time.
                      return a.AssetName != b.AssetName ? a.AssetName < b.AssetName : a.FileName < b.FileName;
                  });
    }
    // Map nodes do not move on insertion and no listing is erased, so references and entry
    // pointers stay valid while nested loads add more folders.
    return _folders.emplace(folder, std::move(listing)).first->second;
}

const AssetLoader::FolderEntry* AssetLoader::FindEntry(const std::string& path) {
    const Folder& folder = FolderAt(std::string(AssetPath::FolderOf(path)));
    const std::string_view name = AssetPath::NameOf(path);
    // equal_range compares the name with an entry either way round.
    struct ByAssetName {
        bool operator()(const FolderEntry& entry, std::string_view n) const { return entry.AssetName < n; }
        bool operator()(std::string_view n, const FolderEntry& entry) const { return n < entry.AssetName; }
    };
    const auto [first, last] =
        std::equal_range(folder.Entries.begin(), folder.Entries.end(), name, ByAssetName{});
    if (first == last) {
        return nullptr;
    }
    // Tree.png beside Tree.txt is an error whichever kind was asked for, because the kind is
    // compared only after this lookup.
    if (std::next(first) != last) {
        std::string files;
        for (auto it = first; it != last; ++it) {
            files += (files.empty() ? "" : ", ") + it->FileName;
        }
        throw AssetError(path + ": more than one file has this asset name (" + files + ")");
    }
    return &*first;
}

// With the root at /game/Assets, a link to /game/Other/x.png becomes "../Other/x.png" and is
// refused, while the root itself becomes "." and passes. A path that cannot be resolved, such as a
// dangling link, raises the same error.
void AssetLoader::CheckInsideRoot(const fs::path& file, const std::string& label) const {
    std::error_code error;
    const fs::path real = fs::canonical(file, error);
    const fs::path relative = error ? fs::path() : real.lexically_relative(_root);
    if (error || (!relative.empty() && *relative.begin() == "..")) {
        throw AssetError(label + ": leads outside the asset folder through a link");
    }
}

std::shared_ptr<Asset> AssetLoader::Read(const FolderEntry& entry, const std::string& path,
                                         const std::string& folder) {
    const std::string label = AssetPath::Join(folder, entry.FileName);
    const fs::path file = _root / label;
    CheckInsideRoot(file, label);
    // The mark lasts until this function is left, by return or by exception, and so covers every
    // load the readers start.
    LoadingMark mark(*this, path);
    const bool decode = _mode == DecodeMode::Full;
    // An AssetError from a reader is not a GameError and passes through with its own message
    // unchanged.
    try {
        switch (entry.Kind) {
        case AssetKind::Text:
            return TextReader::Read(AssetFile::ReadText(file, label), label, path);
        case AssetKind::Sprite:
            return PngReader::Read(file, label, path, decode);
        case AssetKind::Audio:
            return entry.FileName.ends_with(".ogg") ? OggReader::Read(file, label, path, decode)
                                                    : WavReader::Read(file, label, path, decode);
        case AssetKind::Data:
            return ReadData(file, label, path);
        case AssetKind::Template:
            return ReadTemplate(file, label, path);
        }
    } catch (const GameError& error) {
        // An asset class that refused what a reader gave it.
        throw AssetError(label + ": " + error.what());
    } catch (const std::bad_alloc&) {
        // A file that asks for more memory than there is fails like any other malformed file.
        throw AssetError(label + ": too large to load");
    }
    throw AssetError(label + ": unknown kind of asset");
}

std::shared_ptr<Asset> AssetLoader::ReadData(const fs::path& file, const std::string& label,
                                             const std::string& path) {
    const nlohmann::json json = JsonFile::Parse(AssetFile::ReadText(file, label), label);
    std::shared_ptr<DataAsset> asset = DataAssetReader::Read(json, label, *this);
    // The path and type are filled in before OnLoaded, so the hook and the failure message below
    // can use them.
    asset->SetPath(path);
    asset->_dataType = json.at("type").get<std::string>();
    // Whatever standard exception the hook throws, even one for lack of memory, becomes an
    // AssetError naming this file.
    try {
        asset->OnLoaded(*this);
    } catch (const std::exception& error) {
        throw AssetError(label + ": the set-up of " + asset->DataType() + " failed: " + error.what());
    }
    return asset;
}

std::shared_ptr<Asset> AssetLoader::ReadTemplate(const fs::path& file, const std::string& label,
                                                 const std::string& path) {
    const nlohmann::json json = JsonFile::Parse(AssetFile::ReadText(file, label), label);
    return TemplateReader::Read(json, label, path, *this);
}

} // namespace Platform
