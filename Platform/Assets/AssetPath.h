#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Asset paths: relative to the asset folder, parts joined by '/', no extension. Outside input (a
// script's --assets folder, a template's "@Path") reaches the loader through them, so anything that
// could leave the asset folder is refused.
class AssetPath {
public:
    // Raises AssetError for an empty path, a leading '/', a '\' or NUL, and an empty, "." or ".."
    // part. A folder may be empty (the asset folder itself) and may end in one '/', which is dropped.
    static std::string CheckAsset(std::string_view path);
    static std::string CheckFolder(std::string_view folder);

    // "Trees/Tree_03" → "Trees"; "" for a path without a folder.
    static std::string_view FolderOf(std::string_view path);
    // "Trees/Tree_03" → "Tree_03".
    static std::string_view NameOf(std::string_view path);
    static std::string Join(std::string_view folder, std::string_view name);
};

} // namespace Platform
