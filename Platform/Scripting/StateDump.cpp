/*
 * Builds a JSON picture of the running game and writes it to a file. Take gathers the members from
 * the host and the log, Text turns them into indented text, and Write checks the target before it
 * builds and stores that text. The interface comes from a recursive walk over the scene that keys
 * each object by its path. Json is the ordered kind, so members appear in the order in which they
 * are inserted.
 */
#include "Platform/Scripting/StateDump.h"

#include "Platform/Assets/Sprite.h"
#include "Platform/Core/AtomicFileWriter.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Host/Host.h"
#include "Platform/Storage/DataFolderFiles.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

namespace {

using Json = nlohmann::ordered_json;
using Siblings = std::span<const std::unique_ptr<GameObject>>;

// The object's name as a path segment: "Row[2]" when siblings share its name.
std::string SegmentOf(const GameObject& object, Siblings siblings) {
    // Counts the siblings of the same name and notes how many came before this object. Among A,
    // Row, Row the second Row gets index 1 and becomes "Row[1]", while A keeps its plain name.
    std::size_t index = 0;
    std::size_t namesakes = 0;
    for (const auto& sibling : siblings) {
        if (sibling.get() == &object) {
            index = namesakes;
        }
        namesakes += sibling->Name() == object.Name() ? 1 : 0;
    }
    return namesakes > 1 ? object.Name() + "[" + std::to_string(index) + "]" : object.Name();
}

Json ObjectState(const GameObject& object) {
    Json state;
    state["active"] = object.ActiveInHierarchy();
    if (const auto* text = object.GetComponent<Ui::Text>()) {
        state["text"] = text->String();
    }
    if (const auto* button = object.GetComponent<Ui::Button>()) {
        state["interactable"] = button->Interactable();
    }
    if (const auto* image = object.GetComponent<Ui::Image>()) {
        // An image without a sprite gives null, whereas an object without an image has no "sprite"
        // member at all.
        state["sprite"] = image->Sprite() ? Json(image->Sprite()->Path()) : Json(nullptr);
    }
    return state;
}

void AddInterface(Json& objects, Siblings siblings, const std::string& parentPath, bool inInterface) {
    for (const auto& object : siblings) {
        // Its children are left out with it, since the walk does not go below it.
        if (object->BeingDestroyed()) {
            continue;
        }
        const std::string segment = SegmentOf(*object, siblings);
        const std::string path = parentPath.empty() ? segment : parentPath + "/" + segment;
        // A canvas and everything below it are listed. Objects outside are still walked and lend
        // their names to the path: a canvas under World appears as "World/Canvas", although World
        // itself has no entry.
        const bool listed = inInterface || object->GetComponent<Ui::Canvas>() != nullptr;
        if (listed) {
            objects[path] = ObjectState(*object);
        }
        AddInterface(objects, object->Children(), path, listed);
    }
}

} // namespace

Json StateDump::Take(long frame) const {
    Json dump;
    dump["frame"] = frame;
    dump["gameTime"] = _host.Scene().Time().GameTime();
    // Runs before the members below are set, so those replace any of the same name that the game
    // has added.
    if (_gameMembers) {
        _gameMembers(dump);
    }
    dump["prefs"] = Preferences();
    dump["objects"] = Objects();
    dump["soundsDropped"] = _host.HeadlessAudio().DroppedPlays();
    dump["sounds"] = Sounds();
    dump["log"] = LogLines();
    if (_log.Dropped() > 0) {
        dump["logDropped"] = _log.Dropped();
    }
    return dump;
}

// Prefs, log lines and paths come from outside and need not be UTF-8: a bad byte is shown as
// U+FFFD rather than lose the whole dump.
std::string StateDump::Text(long frame) const {
    return Take(frame).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void StateDump::Write(long frame, const std::filesystem::path& file) const {
    const std::string failure = "The state dump could not be written to " + file.string() + ": ";
    std::vector<std::filesystem::path> ownFolders = _otherDataFolders;
    // A store without a file has no folder to add to the list.
    if (const PreferenceStore* store = _host.Preferences(); store != nullptr && !store->File().empty()) {
        ownFolders.push_back(store->File().parent_path());
    }
    // Asked before the text is built, so a refused target costs no dump and is not written to.
    if (const std::optional<std::string> refusal =
            DataFolderFiles(std::move(ownFolders)).WhyNotAnOutput(file)) {
        throw GameError(failure + *refusal);
    }
    const std::string text = Text(frame);
    // The dump holds the saved record and the log: as private as the data folder.
    if (const std::optional<std::string> reason = AtomicFileWriter(file).Permissions(0600).Write(text)) {
        throw GameError(failure + *reason);
    }
}

Json StateDump::Objects() const {
    // Starts as an empty object, because a default Json would appear as null when nothing is
    // listed.
    Json objects = Json::object();
    AddInterface(objects, _host.Scene().Roots(), "", false);
    return objects;
}

Json StateDump::Preferences() const {
    Json prefs = Json::object();
    if (const PreferenceStore* store = _host.Preferences()) {
        for (const PreferenceEntry& entry : store->Entries()) {
            // Visiting passes the value in its own type, so a number stays a number in the JSON
            // and a string stays a string.
            std::visit([&](const auto& value) { prefs[entry.Key] = value; }, entry.Value);
        }
    }
    return prefs;
}

Json StateDump::Sounds() const {
    Json sounds = Json::array();
    for (const PlayRecord& play : _host.HeadlessAudio().Plays()) {
        // The library reads a braced list of pairs that each start with a string as an object, so
        // each play becomes one object with three members.
        sounds.push_back({{"clip", play.Clip}, {"source", play.Source}, {"frame", play.Frame}});
    }
    return sounds;
}

Json StateDump::LogLines() const {
    Json lines = Json::array();
    for (const LogEntry& entry : _log.Entries()) {
        lines.push_back({{"level", ToString(entry.Level)}, {"text", entry.Text}});
    }
    return lines;
}

} // namespace Platform
