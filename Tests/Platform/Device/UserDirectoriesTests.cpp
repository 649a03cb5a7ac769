/*
 * Checks how the user's desktop folder is found from environment variables and the user-dirs.dirs
 * file. The first tests give single lines to ParseLine. The later ones go through DesktopFolder,
 * which tries an absolute exported value, then the file, then Desktop under the home folder.
 * Variables come from a fixed table and files are written under temporary folders, so the expected
 * paths follow from the test's own data. Where no home is known and nothing absolute is named, the
 * expected answer is an empty path.
 */
#include "Platform/Device/Environment.h"
#include "Platform/Device/UserDirectories.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Platform {
namespace {

// One line of the file and the folder it should give; nullopt means that the line must be passed
// over.
struct LineCase {
    std::string Line;
    std::optional<std::string> Folder;
};

TEST(UserDirectories, ReadsTheFormsThatXdgUserDirsWrites) {
    const LineCase cases[] = {
        {R"(XDG_DESKTOP_DIR="$HOME/Desktop")", "/home/ada/Desktop"},
        {R"(XDG_DESKTOP_DIR="$HOME/Schreibtisch")", "/home/ada/Schreibtisch"},
        {R"(XDG_DESKTOP_DIR="/data/desk")", "/data/desk"},
        {R"(  XDG_DESKTOP_DIR = "$HOME/Desktop"  # spaces around)", "/home/ada/Desktop"},
        {R"(XDG_DESKTOP_DIR="$HOME/My Desk")", "/home/ada/My Desk"},
        {R"(XDG_DESKTOP_DIR="$HOME/say \"hi\" \$now")", R"(/home/ada/say "hi" $now)"},
        {R"(XDG_DESKTOP_DIR="$HOME/back\\slash")", R"(/home/ada/back\slash)"},
        {R"(XDG_DESKTOP_DIR="$HOME")", "/home/ada"},
        {R"(XDG_DESKTOP_DIR="$HOME/")", "/home/ada"},
        // Not this key, not this form, or cut short.
        {R"(# XDG_DESKTOP_DIR="$HOME/Old")", std::nullopt},
        {R"(XDG_DOWNLOAD_DIR="$HOME/Downloads")", std::nullopt},
        {R"(XDG_DESKTOP_DIRS="$HOME/Desktop")", std::nullopt},
        {R"(XDG_DESKTOP_DIR=$HOME/Desktop)", std::nullopt},
        {R"(XDG_DESKTOP_DIR="Desktop")", std::nullopt},
        {R"(XDG_DESKTOP_DIR="$HOMEWORK/Desktop")", std::nullopt},
        {R"(XDG_DESKTOP_DIR="${HOME}/Desktop")", std::nullopt},
        {R"(XDG_DESKTOP_DIR="$HOME/Desktop)", std::nullopt},
        {R"(XDG_DESKTOP_DIR)", std::nullopt},
        {"", std::nullopt},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        const std::optional<std::filesystem::path> folder =
            UserDirectories::ParseLine(c.Line, "XDG_DESKTOP_DIR", "/home/ada");
        // This has to be an ASSERT: the dereference of c.Folder below is valid only when both
        // sides agree on having a value.
        ASSERT_EQ(folder.has_value(), c.Folder.has_value());
        if (folder) {
            // Compared as text, because path equality would overlook a doubled separator such as
            // /home//ada.
            EXPECT_EQ(folder->string(), *c.Folder);
        }
    }
}

// With an empty home, $HOME/Desktop must give nothing rather than turn into /Desktop at the root.
// An absolute value does not use the home and still parses.
TEST(UserDirectories, AHomeRelativeLineNeedsAHome) {
    EXPECT_EQ(UserDirectories::ParseLine(R"(XDG_DESKTOP_DIR="$HOME/Desktop")", "XDG_DESKTOP_DIR", ""),
              std::nullopt);
    EXPECT_EQ(UserDirectories::ParseLine(R"(XDG_DESKTOP_DIR="/srv/desk")", "XDG_DESKTOP_DIR", ""),
              std::filesystem::path("/srv/desk"));
}

// Names Bureau and not Desktop on purpose for the checks below: a result ending in Bureau can only
// have come from this file, while Desktop is the fallback. The commented-out entry ahead of the
// live one must not be taken.
constexpr const char* UserDirsFile = R"(# This file is written by xdg-user-dirs-update
# If you want to change or add directories, just edit the line you're
# interested in. All local changes will be retained on the next run.
XDG_DOWNLOAD_DIR="$HOME/Downloads"
# XDG_DESKTOP_DIR="$HOME/Commented"
XDG_DESKTOP_DIR="$HOME/Bureau"
XDG_MUSIC_DIR="$HOME/Musique"
)";

// HOME and the configuration folder are unrelated here, so the result shows that $HOME in the file
// is expanded from the HOME variable and not from where the file lies.
TEST(UserDirectories, DesktopFolderComesFromTheConfigHomeFile) {
    const TempFolder temp;
    const std::filesystem::path config = temp.Path() / "config";
    temp.Write("config/user-dirs.dirs", UserDirsFile);
    const Environment environment =
        Environment::Fixed({{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", config.string()}});
    EXPECT_EQ(UserDirectories::ConfigFile(environment), config / "user-dirs.dirs");
    EXPECT_EQ(UserDirectories::DesktopFolder(environment), std::filesystem::path("/home/ada/Bureau"));
}

TEST(UserDirectories, DesktopFolderFileDefaultsToDotConfigInHome) {
    const TempFolder temp;
    temp.Write(".config/user-dirs.dirs", UserDirsFile);
    const std::filesystem::path home = temp.Path();
    for (const char* configHome : {"", "relative/config"}) {
        SCOPED_TRACE(configHome);
        // An empty or relative XDG_CONFIG_HOME is ignored.
        const Environment environment =
            Environment::Fixed({{"HOME", home.string()}, {"XDG_CONFIG_HOME", configHome}});
        // Had the unusable value been followed, the file would not be found and the answer would
        // be Desktop.
        EXPECT_EQ(UserDirectories::DesktopFolder(environment), home / "Bureau");
    }
}

TEST(UserDirectories, TheLastAssignmentWins) {
    const TempFolder temp;
    // The last line is neither absolute nor under $HOME, so it does not count as an assignment: it
    // must not erase /srv/second, the last usable value.
    temp.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/First\"\nXDG_DESKTOP_DIR=\"/srv/second\"\n"
                                         "XDG_DESKTOP_DIR=\"broken\"\n");
    const Environment environment = Environment::Fixed({{"HOME", temp.Path().string()}});
    EXPECT_EQ(UserDirectories::DesktopFolder(environment), std::filesystem::path("/srv/second"));
}

// The blocks depend on their order: the first needs a home in which the file has not been written
// yet, and the second then adds it.
TEST(UserDirectories, DesktopFolderFallsBackToDesktopInHome) {
    const TempFolder temp;
    const std::filesystem::path home = temp.Path();
    {
        SCOPED_TRACE("no file");
        EXPECT_EQ(UserDirectories::DesktopFolder(Environment::Fixed({{"HOME", home.string()}})),
                  home / "Desktop");
    }
    {
        SCOPED_TRACE("a file without the desktop");
        temp.Write(".config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
        EXPECT_EQ(UserDirectories::DesktopFolder(Environment::Fixed({{"HOME", home.string()}})),
                  home / "Desktop");
    }
    {
        SCOPED_TRACE("the file is a folder");
        // A fresh home is needed, since the first one already holds a regular file at this path
        // and no folder could be made there.
        const TempFolder other;
        std::filesystem::create_directories(other.Path() / ".config" / "user-dirs.dirs");
        EXPECT_EQ(UserDirectories::DesktopFolder(Environment::Fixed({{"HOME", other.Path().string()}})),
                  other.Path() / "Desktop");
    }
}

// The session's exported XDG_DESKTOP_DIR comes first, then the file, then ~/Desktop; an exported
// value that is not an absolute path is no folder at all and is passed over.
TEST(UserDirectories, AnAbsoluteDesktopInTheEnvironmentComesBeforeTheFile) {
    // Exported tells an unset variable (nullopt) from one set to an empty string; both must lead
    // on to the file.
    struct Case {
        const char* Name;
        std::optional<std::string> Exported;
        bool FileNamesOne;
        // Relative to the home folder unless absolute.
        std::string Folder;
    };
    // The value with a trailing slash is expected back unchanged: as paths, /srv/exported/ and
    // /srv/exported are not equal.
    const Case cases[] = {
        {"exported, and in the file", "/srv/exported", true, "/srv/exported"},
        {"exported, no file", "/srv/exported", false, "/srv/exported"},
        {"exported with a trailing slash", "/srv/exported/", true, "/srv/exported/"},
        {"exported empty", "", true, "Bureau"},
        {"exported relative", "Exported", true, "Bureau"},
        {"exported unexpanded", "$HOME/Exported", true, "Bureau"},
        {"exported relative, no file", "Exported", false, "Desktop"},
        {"only the file", std::nullopt, true, "Bureau"},
        {"neither", std::nullopt, false, "Desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempFolder home;
        if (c.FileNamesOne) {
            home.Write(".config/user-dirs.dirs", UserDirsFile);
        }
        Environment::Table variables{{"HOME", home.Path().string()}};
        // The variable is added to the table only when the case has a value, so that "only the
        // file" and "neither" run with it truly absent.
        if (c.Exported) {
            variables.emplace("XDG_DESKTOP_DIR", *c.Exported);
        }
        EXPECT_EQ(UserDirectories::DesktopFolder(Environment::Fixed(std::move(variables))), home / c.Folder);
    }
}

// A relative export without a home leaves nothing to build on, so the result is an empty path and
// not a relative "Desktop".
TEST(UserDirectories, AnExportedDesktopNeedsNoHome) {
    EXPECT_EQ(UserDirectories::DesktopFolder(Environment::Fixed({{"XDG_DESKTOP_DIR", "/srv/desk"}})),
              std::filesystem::path("/srv/desk"));
    EXPECT_EQ(UserDirectories::DesktopFolder(Environment::Fixed({{"XDG_DESKTOP_DIR", "desk"}})),
              std::filesystem::path());
}

TEST(UserDirectories, WithoutAHomeOnlyAnAbsoluteEntryGivesAFolder) {
    const TempFolder temp;
    temp.Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    // The configuration folder is found through XDG_CONFIG_HOME, so the file is read even without
    // HOME; it is its $HOME entry that cannot be expanded.
    const Environment relative = Environment::Fixed({{"XDG_CONFIG_HOME", (temp.Path() / "config").string()}});
    EXPECT_EQ(UserDirectories::DesktopFolder(relative), std::filesystem::path());
    EXPECT_EQ(UserDirectories::DesktopFolder(Environment::Fixed({})), std::filesystem::path());

    // The same Environment is asked again after the file has changed, so an answer remembered from
    // the first call would fail here.
    temp.Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
    EXPECT_EQ(UserDirectories::DesktopFolder(relative), std::filesystem::path("/srv/desk"));
}

} // namespace
} // namespace Platform
