#pragma once

#include "Platform/Device/Environment.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// Where a Device learns about the machine. DeviceSources::System() reads the real one; tests fill
// in their own so that nothing of the machine they run on leaks into them.
struct DeviceSources {
    Environment Variables = Environment::Fixed({});
    // The system's preferred languages, most preferred first ("de_DE", "en"); may be unset.
    std::function<std::vector<std::string>()> PreferredLocales;
    // A file whose first line is the machine's product name; empty for none.
    std::filesystem::path ProductNameFile;

    // The process environment, the firmware's product name, and the preferred locales as the
    // backend learns them from the system (none when not given).
    static DeviceSources System(std::function<std::vector<std::string>()> preferredLocales = {});
};

// What the game asks about the device: its model, the player's language and number format, and
// the folder where screenshots go. Everything is read once, when the Device is made; each value can
// then be set, by the command line (--language) or by a test.
//
// The language is a lower-case ISO 639-1 code. The game carries eight: "en" English, "tr" Turkish,
// "de" German, "fr" French, "es" Spanish, "it" Italian, "nl" Dutch, "pl" Polish. Any other
// language comes through as its own code ("pt", "ja") and the game shows English for it.
class Device {
public:
    static constexpr std::string_view DefaultModelName = "Desktop";
    static constexpr std::string_view DefaultLanguage = "en";
    static constexpr std::string_view DefaultDecimalSeparator = ".";

    explicit Device(const DeviceSources& sources);
    static Device FromSystem(std::function<std::vector<std::string>()> preferredLocales = {}) {
        return Device(DeviceSources::System(std::move(preferredLocales)));
    }

    // The product name of the machine, else "Desktop".
    const std::string& ModelName() const { return _modelName; }
    void SetModelName(std::string name);

    // The first usable of the system's preferred languages, else the language of LANGUAGE, LC_ALL,
    // LC_MESSAGES or LANG, else "en".
    const std::string& SystemLanguage() const { return _systemLanguage; }
    // Takes a code or a locale name ("de", "DE", "de_DE.UTF-8", "pt-BR") and keeps its language;
    // raises std::invalid_argument for text that names no language ("", "C", "german").
    void SetSystemLanguage(std::string_view code);

    // "," or "." as the player's numbers are written (LC_ALL, LC_NUMERIC, LANG); "." when none.
    // It follows the locale, not the language override: a German text may still be read by someone
    // used to decimal points.
    const std::string& DecimalSeparator() const { return _decimalSeparator; }
    void SetDecimalSeparator(std::string separator);

    // The player's desktop folder (XDG_DESKTOP_DIR, else ~/Desktop); empty when no home is known.
    const std::filesystem::path& DesktopFolder() const { return _desktopFolder; }
    void SetDesktopFolder(std::filesystem::path folder) { _desktopFolder = std::move(folder); }

private:
    std::string _modelName;
    std::string _systemLanguage;
    std::string _decimalSeparator;
    std::filesystem::path _desktopFolder;
};

} // namespace Platform
