#include "Platform/Device/UserDirectories.h"

#include "Platform/Device/Environment.h"

#include <fstream>
#include <string>

namespace Platform {

namespace {

constexpr std::string_view HomeVariable = "$HOME";
// The desktop's name both as an environment variable and as a key of user-dirs.dirs.
constexpr std::string_view DesktopKey = "XDG_DESKTOP_DIR";

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
}

// On a mismatch the text is left untouched.
bool Consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// The text up to the closing quote with shell escapes undone; nothing when the quote is missing.
std::optional<std::string> UnescapeUntilQuote(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            return value;
        }
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // value: a\"b" gives a"b.
        if (c == '\\' && i + 1 < text.size()) {
            ++i;
        }
        value += text[i];
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Home(const Environment& environment) {
    if (std::optional<std::string> home = environment.Get("HOME")) {
        return std::filesystem::path(*home);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FindInFile(const std::filesystem::path& file, std::string_view key,
                                                const std::filesystem::path& home) {
    // A file that cannot be opened yields no lines and so no folder, which callers treat like a
    // missing entry.
    std::ifstream input(file);
    std::optional<std::filesystem::path> found;
    std::string line;
    // Like the shell that sources this file, the last assignment wins.
    while (std::getline(input, line)) {
        // A later line that ParseLine refuses does not undo an earlier good one.
        if (std::optional<std::filesystem::path> folder = UserDirectories::ParseLine(line, key, home)) {
            found = std::move(folder);
        }
    }
    return found;
}

} // namespace

std::filesystem::path UserDirectories::ConfigFile(const Environment& environment) {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
    if (std::optional<std::string> config = environment.Get("XDG_CONFIG_HOME")) {
        const std::filesystem::path folder(*config);
        if (folder.is_absolute()) {
            return folder / "user-dirs.dirs";
        }
    }
    if (std::optional<std::filesystem::path> home = Home(environment)) {
        return *home / ".config" / "user-dirs.dirs";
    }
    // An empty path means there is nowhere to look; DesktopFolder tests for it before opening
    // anything.
    return {};
}

std::filesystem::path UserDirectories::DesktopFolder(const Environment& environment) {
    // A session that exports the folder overrides the file; a relative value is invalid and
    // ignored, as the user-dirs rules say (Get already treats an empty one as unset).
    if (std::optional<std::string> exported = environment.Get(DesktopKey)) {
        std::filesystem::path folder(*exported);
        if (folder.is_absolute()) {
            return folder;
        }
    }
    const std::filesystem::path home = Home(environment).value_or(std::filesystem::path{});
    const std::filesystem::path file = ConfigFile(environment);
    if (!file.empty()) {
        if (std::optional<std::filesystem::path> folder = FindInFile(file, DesktopKey, home)) {
            return *folder;
        }
    }
    return home.empty() ? std::filesystem::path{} : home / "Desktop";
}

std::optional<std::filesystem::path> UserDirectories::ParseLine(std::string_view line, std::string_view key,
                                                                const std::filesystem::path& home) {
    SkipBlanks(line);
    if (!Consume(line, key)) {
        return std::nullopt;
    }
    SkipBlanks(line);
    if (!Consume(line, "=")) {
        // XDG_DESKTOP_DIRS=... or a longer key that merely starts with this one.
        return std::nullopt;
    }
    SkipBlanks(line);
    if (!Consume(line, "\"")) {
        return std::nullopt;
    }
    // The character after $HOME must end the name, or "$HOMEWORK/x" would count as a home path.
    // The size test comes first so that the index stays in range.
    const bool relativeToHome = line.starts_with(HomeVariable) && line.size() > HomeVariable.size() &&
                                (line[HomeVariable.size()] == '/' || line[HomeVariable.size()] == '"');
    if (relativeToHome) {
        line.remove_prefix(HomeVariable.size());
    } else if (!line.starts_with('/')) {
        // A value must be absolute or start at $HOME; others, such as "Desktop", are ignored.
        return std::nullopt;
    }
    std::optional<std::string> value = UnescapeUntilQuote(line);
    if (!value) {
        return std::nullopt;
    }
    if (!relativeToHome) {
        return std::filesystem::path(*value);
    }
    if (home.empty()) {
        return std::nullopt;
    }
    // "$HOME" alone names the home folder itself.
    const std::size_t start = value->find_first_not_of('/');
    // Leading slashes have to go, because joining a path with an absolute one discards the left
    // side. With home /home/player, "$HOME/Bureau" leaves "/Bureau", start is 1, and the result is
    // /home/player/Bureau instead of /Bureau.
    return start == std::string::npos ? home : home / value->substr(start);
}

} // namespace Platform
