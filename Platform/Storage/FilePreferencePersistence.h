#pragma once

#include "Platform/Storage/PreferencePersistence.h"

#include <filesystem>
#include <memory>

namespace Platform {

// The whole set as one JSON file (prefs.json: an object of text and integer values), for builds
// without SQLite such as the WebAssembly one under Node. Every write puts the new set into a
// temporary file beside it, syncs it and renames it over the old one, so a killed process leaves
// either the old file or the new one.
//
// A file that cannot be read as a store is renamed (prefs.json.corrupt, then .corrupt-2, ...), an
// error line names both paths, and the store starts empty. A data folder that cannot be made raises
// GameError naming the path.
class FilePreferencePersistence final : public PreferencePersistence {
public:
    static constexpr const char* FileName = "prefs.json";

    static std::unique_ptr<FilePreferencePersistence> Open(const std::filesystem::path& dataDir);

    PreferenceMap Load() override { return _saved; }
    [[nodiscard]] std::optional<std::string> Write(std::span<const PreferenceChange> changes) override;
    std::string Where() const override { return "the file " + _file.string(); }

    const std::filesystem::path& File() const { return _file; }

private:
    FilePreferencePersistence(std::filesystem::path file, PreferenceMap saved);

    std::filesystem::path _file;
    // The set as the last successful write left it.
    PreferenceMap _saved;
};

} // namespace Platform
