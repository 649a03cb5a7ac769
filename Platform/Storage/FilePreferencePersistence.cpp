/*
 * Keeps the whole preference set in one JSON file, with _saved as its copy in memory. Open makes
 * the folder, reads and parses the file if there is one, and hands the set to the private
 * constructor, so an object exists only once its file has been dealt with. Load then returns that
 * set without touching the disk. Write applies a batch to a copy, replaces the file, and only then
 * adopts the copy as _saved.
 */
#include "Platform/Storage/FilePreferencePersistence.h"

#include "Platform/Core/AtomicFileWriter.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Device/PrivateFolder.h"
#include "Platform/Storage/RenameWithoutReplacing.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

namespace Platform {

namespace {

// Thrown by ParseValues and caught in Open, where it sends the file to MoveAside. It is kept apart
// from GameError so that a file that cannot be opened is reported to the caller and left in place.
struct Damage {
    std::string Reason;
};

// Returns the whole set or throws Damage; no part of a damaged file is kept.
PreferenceMap ParseValues(const std::string& text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // A parse error, or a number too large for a double (an out-of-range error).
        throw Damage{error.what()};
    }
    if (!document.is_object()) {
        throw Damage{"not a JSON object"};
    }
    PreferenceMap values;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX) {
            values.emplace(key, value.get<int>());
        } else {
            // A fraction, a boolean, null, an array or a nested object ends up here and condemns
            // the file, since a skipped key would vanish at the next Write.
            throw Damage{"the value of \"" + key + "\" is neither text nor a 32-bit integer"};
        }
    }
    return values;
}

std::string ToJson(const PreferenceMap& values) {
    // An empty set must be written as {}: without this the document would be null, which
    // ParseValues refuses as not an object.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const std::string* text = std::get_if<std::string>(&value)) {
            document[key] = *text;
        } else {
            document[key] = std::get<int>(value);
        }
    }
    // dump raises type_error for text that is not UTF-8, which Write turns into its failure
    // reason.
    return document.dump(1) + "\n";
}

// An empty file gives empty text, which then fails to parse and counts as damage.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw GameError("Cannot read the preference store " + file.string() + ": " + std::strerror(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path MoveAside(const std::filesystem::path& file) {
    for (int attempt = 1;; ++attempt) {
        std::filesystem::path aside = file;
        aside += attempt == 1 ? ".corrupt" : ".corrupt-" + std::to_string(attempt);
        // The rename itself finds out whether the name is taken, so there is no gap between a
        // check and the move. EEXIST leads to the next name, and any other error ends the loop by
        // raising.
        if (RenameWithoutReplacing(file, aside)) {
            return aside;
        }
        if (errno != EEXIST) {
            throw GameError("Cannot move the damaged preference store " + file.string() +
                            " aside: " + std::strerror(errno));
        }
    }
}

} // namespace

std::unique_ptr<FilePreferencePersistence>
FilePreferencePersistence::Open(const std::filesystem::path& dataDir) {
    std::error_code error;
    MakePrivateFolder(dataDir, error);
    if (error) {
        throw GameError("Cannot create the data folder " + dataDir.string() + ": " + error.message());
    }
    std::filesystem::path file = dataDir / FileName;
    PreferenceMap values;
    // A missing file is an ordinary first start: the set is empty, and no file is made until the
    // first Write.
    if (std::filesystem::exists(file, error)) {
        try {
            values = ParseValues(ReadWhole(file));
        } catch (const Damage& damage) {
            const std::filesystem::path aside = MoveAside(file);
            Log::Error("The preference store " + file.string() + " is damaged or not Grove's (" +
                       damage.Reason + "); moved it to " + aside.string() +
                       " and started with an empty store");
        }
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<FilePreferencePersistence>(
        new FilePreferencePersistence(std::move(file), std::move(values)));
}

FilePreferencePersistence::FilePreferencePersistence(std::filesystem::path file, PreferenceMap saved)
    : _file(std::move(file)), _saved(std::move(saved)) {}

std::optional<std::string> FilePreferencePersistence::Write(std::span<const PreferenceChange> changes) {
    // Working on a copy keeps _saved equal to the file if encoding or writing fails.
    PreferenceMap next = _saved;
    for (const PreferenceChange& change : changes) {
        if (change.Value == nullptr) {
            if (const auto found = next.find(change.Key); found != next.end()) {
                next.erase(found);
            }
        } else {
            next.insert_or_assign(std::string(change.Key), *change.Value);
        }
    }
    std::string bytes;
    try {
        bytes = ToJson(next);
    } catch (const nlohmann::json::type_error& error) {
        // Text that is not UTF-8 has no JSON form; it stays pending rather than being altered.
        return error.what();
    }
    // The store alone writes its folder (the game holds the folder's lock), so one temporary name
    // will do, and a killed write's leftover is replaced by the next.
    std::filesystem::path temporary = _file;
    // The temporary file stays in the store's folder, as a rename cannot cross file systems. Its
    // name, prefs.json.new, still begins with the store's, so DataFolderFiles::IsStoreName covers
    // it.
    temporary += ".new";
    if (std::optional<std::string> failure =
            AtomicFileWriter(_file).Through(temporary).Permissions(0600).Write(bytes)) {
        return "cannot write " + _file.string() + " (" + *failure + ")";
    }
    // Reached only after the file was replaced, so the next batch builds on what is stored.
    _saved = std::move(next);
    return std::nullopt;
}

} // namespace Platform
