#pragma once

#include "Platform/Assets/Asset.h"
#include "Platform/Assets/AssetKind.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ComponentRegistry;

// Loads the game's asset files from one folder (Assets/, or --assets DIR) by path:
//
//     auto dict = loader.Load<TextAsset>("Translations/TransDict");    // Translations/TransDict.txt
//     auto trees = loader.LoadAll<Template>("Trees");                  // Trees/*.prefab.json
//
// A path is relative to the asset folder, uses '/', and has no extension; the file's extension
// gives its kind: ".txt" text, ".png" sprite, ".wav"/".ogg" audio clip, ".prefab.json" template,
// ".json" data asset (extensions in lower case; other files are not assets). Each path is loaded
// once: later loads, by path or through a folder listing, return the same object. A folder's
// listing is read when it is first needed. "@Path" references inside files are paths from the
// asset folder too, not from the referring file.
//
// A missing asset, or one of another kind than asked for, is an empty result and no error. A file
// that cannot be read as its kind, an invalid path (absolute, "..", "." or empty segments, '\'),
// a path that leads outside the asset folder through a link, two files sharing one asset name, or
// a circular reference is an error: its message names the file and the problem, is logged with
// Log::Error and kept in LastError(), and the call returns empty. Failed loads are not cached, so a
// later load tries again (and reports again).
//
// Main thread only.
class AssetLoader {
public:
    // Full decodes pictures and sounds; HeaderOnly reads only their size, format and length, which
    // is all the headless backend needs.
    enum class DecodeMode { Full, HeaderOnly };

    // Raises GameError when `root` is not a folder. Makes its own component registry, which the
    // game fills at start-up through Registry() before loading templates or data assets.
    explicit AssetLoader(const std::filesystem::path& root, DecodeMode mode = DecodeMode::Full);
    // Shares a registry that is already filled (several loaders, as tests and benchmarks make).
    AssetLoader(const std::filesystem::path& root, std::shared_ptr<ComponentRegistry> registry,
                DecodeMode mode = DecodeMode::Full);
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // The asset folder, as a canonical path.
    const std::filesystem::path& Root() const { return _root; }
    DecodeMode Mode() const { return _mode; }
    ComponentRegistry& Registry() { return *_registry; }
    const ComponentRegistry& Registry() const { return *_registry; }

    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadChecked(path, AssetKindsOf<T>()));
    }

    // Every asset of kind T directly in `folder` ("" for the asset folder itself), in ordinal
    // (byte-wise) order of their asset names. One file that fails empties the whole result: a list
    // with a hole would shift every entry after it.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> result;
        for (std::shared_ptr<Asset>& asset : LoadAllChecked(folder, AssetKindsOf<T>())) {
            if (auto typed = std::dynamic_pointer_cast<T>(std::move(asset))) {
                result.push_back(std::move(typed));
            }
        }
        return result;
    }

    // The last error of the most recent Load or LoadAll, including errors of loads made by the
    // set-up hooks that it ran; empty when there was none.
    const std::string& LastError() const { return _lastError; }

private:
    friend class ValueReader;

    struct FolderEntry {
        std::string AssetName;
        std::string FileName;
        AssetKind Kind;
    };
    struct Folder {
        std::vector<FolderEntry> Entries; // sorted by asset name
    };
    struct CacheEntry {
        std::shared_ptr<Asset> Loaded;
        AssetKind Kind;
    };
    // A found asset, or nothing with the kind of the file that was not asked for, or nothing at all.
    struct Lookup {
        std::shared_ptr<Asset> Found;
        std::optional<AssetKind> OtherKind;
    };
    // Counts nested public calls, so that only the outermost one clears LastError.
    class CallScope {
    public:
        explicit CallScope(AssetLoader& loader);
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;
        ~CallScope() { --_loader._depth; }

    private:
        AssetLoader& _loader;
    };
    // Marks a path as being loaded, to catch circular references.
    class LoadingMark {
    public:
        LoadingMark(AssetLoader& loader, const std::string& path);
        LoadingMark(const LoadingMark&) = delete;
        LoadingMark& operator=(const LoadingMark&) = delete;
        ~LoadingMark() { _loader._loading.pop_back(); }

    private:
        AssetLoader& _loader;
    };

    std::shared_ptr<Asset> LoadChecked(std::string_view path, AssetKinds kinds);
    std::vector<std::shared_ptr<Asset>> LoadAllChecked(std::string_view folder, AssetKinds kinds);
    void Report(const std::string& message);

    // The internal road: raises AssetError instead of logging.
    Lookup LoadOrThrow(const std::string& path, AssetKinds kinds);
    const Folder& FolderAt(const std::string& folder);
    const FolderEntry* FindEntry(const std::string& path);
    std::shared_ptr<Asset> Read(const FolderEntry& entry, const std::string& path, const std::string& folder);
    std::shared_ptr<Asset> ReadData(const std::filesystem::path& file, const std::string& label,
                                    const std::string& path);
    std::shared_ptr<Asset> ReadTemplate(const std::filesystem::path& file, const std::string& label,
                                        const std::string& path);
    void CheckInsideRoot(const std::filesystem::path& file, const std::string& label) const;

    std::filesystem::path _root;
    std::shared_ptr<ComponentRegistry> _registry;
    DecodeMode _mode;
    std::map<std::string, Folder, std::less<>> _folders;
    std::map<std::string, CacheEntry, std::less<>> _cache;
    std::vector<std::string> _loading;
    std::string _lastError;
    int _depth = 0;
};

} // namespace Platform
