#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform {

class Environment;

// The player's well-known folders as xdg-user-dirs records them: user-dirs.dirs in the
// configuration folder ($XDG_CONFIG_HOME, by default ~/.config) holds lines such as
//     XDG_DESKTOP_DIR="$HOME/Desktop"
// with a path that is either absolute or relative to $HOME, quoted and shell-escaped.
class UserDirectories {
public:
    // XDG_DESKTOP_DIR from the environment when it is an absolute path, else from user-dirs.dirs,
    // else ~/Desktop. Empty only when the home folder is unknown and neither names an absolute
    // folder.
    static std::filesystem::path DesktopFolder(const Environment& environment);

    // The file that names the folders; empty when neither XDG_CONFIG_HOME nor HOME is usable.
    static std::filesystem::path ConfigFile(const Environment& environment);

    // The folder that one line of the file gives to `key`; nothing for a comment, another key or a
    // line of another form (which the file's writer never produces, so it is skipped, not guessed).
    static std::optional<std::filesystem::path> ParseLine(std::string_view line, std::string_view key,
                                                          const std::filesystem::path& home);
};

} // namespace Platform
