/*
 * Decides whether the text of a language, seed, start time or ads mode is taken, and words the
 * reason when it is not. The seed and ads checks run their own parsers, so a check and its parser
 * cannot disagree. The language and time checks leave the reading to Locale and Clock.
 */
#include "App/OptionRules.h"

#include "Platform/Core/Clock.h"
#include "Platform/Core/Text.h"
#include "Platform/Device/LanguageNames.h"
#include "Platform/Device/Locale.h"

#include <limits>

std::string OptionRules::WhyNotALanguage(const std::string& text) {
    const std::optional<Platform::Locale> locale = Platform::Locale::Parse(text);
    if (locale && Platform::LanguageNames::IsLanguageCode(locale->Language())) {
        return {};
    }
    return "not a language code: \"" + text + "\" (expected an ISO 639 code such as en, de or pl)";
}

std::string OptionRules::WhyNotASeed(const std::string& text) {
    return ParseSeed(text)
               ? std::string()
               : "expected a whole number from 0 to " +
                     std::to_string(std::numeric_limits<std::uint32_t>::max()) + ", not \"" + text + "\"";
}

// Decimal digits only: no sign and no 0x; 010 is ten, not octal eight.
std::optional<std::uint32_t> OptionRules::ParseSeed(const std::string& text) {
    const std::optional<unsigned long> number = Platform::ParseWhole<unsigned long>(text);
    // Where unsigned long has 64 bits, 4294967296 parses, and without this bound the cast below
    // would turn it into seed 0.
    if (!number || *number > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*number);
}

std::string OptionRules::WhyNotALocalTime(const std::string& text) {
    // The clock gives no reason for a time it takes; that becomes the empty string here.
    return Platform::Clock::WhyNotALocalDateTime(text).value_or("");
}

std::string OptionRules::WhyNotAnAdsMode(const std::string& text) {
    return ParseAdsMode(text) ? std::string() : "takes local or scripted, not \"" + text + "\"";
}

std::optional<Platform::Ads::AdsMode> OptionRules::ParseAdsMode(const std::string& text) {
    if (text == "local") {
        return Platform::Ads::AdsMode::Local;
    }
    if (text == "scripted") {
        return Platform::Ads::AdsMode::Scripted;
    }
    return std::nullopt;
}
