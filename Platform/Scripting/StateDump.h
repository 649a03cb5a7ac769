#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Platform {

class Host;
class LogCapture;

// The state of a run as one JSON object, in this order:
//   frame     the script's frame (see ScriptRunner) as it begins
//   gameTime  seconds of game time
//   ...       the game's own members (the board, its gold), added by GameMembers
//   prefs     every key of the preference store with its value: a number for an integer, a string
//             for text, so the value's kind is JSON's own
//   objects   every object of the interface (on or below a Canvas), by path ("Name[k]" where
//             siblings share a name, so that each key finds its object again): "active" (active in
//             the hierarchy), and "text", "interactable", "sprite" (asset path, null when none)
//             where it has a Text, a Button, an Image
//   soundsDropped  the plays of the audio device's record that it no longer keeps, the earliest
//   sounds    the plays it keeps (the latest few thousand): clip, source object, frame
//   log       every line of the capture: level, text
class StateDump {
public:
    using GameMembers = std::function<void(nlohmann::ordered_json& dump)>;

    // `host` and `log` must outlive the dump; `log` should have been made before anything it must
    // show was logged.
    StateDump(Host& host, const LogCapture& log) : _host(host), _log(log) {}

    void SetGameMembers(GameMembers members) { _gameMembers = std::move(members); }
    // Another data folder whose own files no dump may replace, besides the store's (the player's
    // own, for a run in a folder of its own).
    void KeepOffTheFilesOf(std::filesystem::path folder) { _otherDataFolders.push_back(std::move(folder)); }

    nlohmann::ordered_json Take(long frame) const;
    // What Write writes: the dump as indented JSON text.
    std::string Text(long frame) const;
    // Writes through a temporary file renamed over `file` (AtomicFileWriter), readable by its owner
    // alone. Raises GameError naming the file and why when it cannot be written, and, writing
    // nothing, when it is one of the data folder's own files (the store's folder's, or those of a
    // folder given to KeepOffTheFilesOf). Text that is not
    // UTF-8 is written with each bad byte replaced by U+FFFD.
    void Write(long frame, const std::filesystem::path& file) const;

private:
    nlohmann::ordered_json Objects() const;
    nlohmann::ordered_json Preferences() const;
    nlohmann::ordered_json Sounds() const;
    nlohmann::ordered_json LogLines() const;

    Host& _host;
    const LogCapture& _log;
    GameMembers _gameMembers;
    std::vector<std::filesystem::path> _otherDataFolders;
};

} // namespace Platform
