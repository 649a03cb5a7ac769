/*
 * Collects what is known of the machine into a Device: model name, language, decimal separator and
 * desktop folder. The constructor runs one reader per value over the same DeviceSources. The first
 * three end in a Device default when their sources give nothing usable, so those strings start out
 * non-empty, and their setters refuse input that would break this.
 */
#include "Platform/Device/Device.h"

#include "Platform/Device/Locale.h"
#include "Platform/Device/UserDirectories.h"

#include <fstream>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Platform {

namespace {

// The result is a view into the argument, so the caller must keep that text alive. For "  Desk 5
// \t", first is 2 and the last non-blank is at 7, giving 7 - 2 + 1 = 6 characters, "Desk 5".
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string ReadModelName(const std::filesystem::path& file) {
    if (file.empty()) {
        return std::string(Device::DefaultModelName);
    }
    std::ifstream input(file);
    std::string line;
    // A product name is short; a longer first line is no product name.
    constexpr std::size_t longest = 256;
    // A file that cannot be opened and an empty one both fail here, so a machine without a product
    // name needs no separate check.
    if (!std::getline(input, line) || line.size() > longest) {
        return std::string(Device::DefaultModelName);
    }
    const std::string_view name = Trimmed(line);
    return name.empty() ? std::string(Device::DefaultModelName) : std::string(name);
}

std::string ReadSystemLanguage(const DeviceSources& sources) {
    // Calling an unset std::function would throw std::bad_function_call.
    if (sources.PreferredLocales) {
        for (const std::string& name : sources.PreferredLocales()) {
            // An entry that names no language is skipped rather than ending the search: {"C",
            // "de_DE"} gives "de".
            if (std::optional<Locale> locale = Locale::Parse(name)) {
                return locale->Language();
            }
        }
    }
    if (std::optional<Locale> locale = Locale::ForMessages(sources.Variables)) {
        return locale->Language();
    }
    return std::string(Device::DefaultLanguage);
}

std::string ReadDecimalSeparator(const Environment& variables) {
    if (std::optional<Locale> locale = Locale::ForNumbers(variables)) {
        return locale->DecimalSeparator();
    }
    return std::string(Device::DefaultDecimalSeparator);
}

} // namespace

DeviceSources DeviceSources::System(std::function<std::vector<std::string>()> preferredLocales) {
    DeviceSources sources;
    sources.Variables = Environment::Process();
    sources.PreferredLocales = std::move(preferredLocales);
    sources.ProductNameFile = "/sys/class/dmi/id/product_name";
    return sources;
}

Device::Device(const DeviceSources& sources)
    : _modelName(ReadModelName(sources.ProductNameFile)), _systemLanguage(ReadSystemLanguage(sources)),
      _decimalSeparator(ReadDecimalSeparator(sources.Variables)),
      _desktopFolder(UserDirectories::DesktopFolder(sources.Variables)) {}

void Device::SetModelName(std::string name) {
    if (name.empty()) {
        throw std::invalid_argument("A device model name cannot be empty");
    }
    _modelName = std::move(name);
}

void Device::SetSystemLanguage(std::string_view code) {
    const std::optional<Locale> locale = Locale::Parse(code);
    if (!locale) {
        throw std::invalid_argument("Not a language code: \"" + std::string(code) +
                                    "\" (expected an ISO 639 code such as en, de or tr)");
    }
    // The decimal separator is left as it was: choosing "de" does not bring in a comma.
    _systemLanguage = locale->Language();
}

void Device::SetDecimalSeparator(std::string separator) {
    if (separator.empty()) {
        throw std::invalid_argument("A decimal separator cannot be empty");
    }
    _decimalSeparator = std::move(separator);
}

} // namespace Platform
