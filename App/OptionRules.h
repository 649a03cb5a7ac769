#pragma once

#include "Platform/Ads/AdsMode.h"

#include <cstdint>
#include <optional>
#include <string>

// The rules of the values that both the command line and the page's address take, so that both
// refuse a value alike and say so in the same words. Each WhyNot returns why `text` is refused, or
// "" when it is taken; each Parse reads a value that its WhyNot took.
class OptionRules {
public:
    // A locale name whose language is a language code ("pt", "pt_BR", "fil"); "german" is none.
    static std::string WhyNotALanguage(const std::string& text);
    // A whole decimal number that fits the generator's 32-bit seed.
    static std::string WhyNotASeed(const std::string& text);
    static std::optional<std::uint32_t> ParseSeed(const std::string& text);
    // YYYY-MM-DDTHH:MM:SS naming a moment that exists.
    static std::string WhyNotALocalTime(const std::string& text);
    // "local" or "scripted"; the reason reads after the option's name ("--ads takes ...").
    static std::string WhyNotAnAdsMode(const std::string& text);
    static std::optional<Platform::Ads::AdsMode> ParseAdsMode(const std::string& text);
};
