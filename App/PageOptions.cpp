/*
 * Reads a page address's query into PageOptions, pair by pair from the left. FromQuery cuts out
 * and decodes each pair, and Take stores its value and returns the reason when it is refused. The
 * first refusal ends the reading but keeps what was stored so far, even a refused language, so
 * Refusal has to be looked at before the other fields.
 */
#include "App/PageOptions.h"

#include "App/OptionRules.h"
#include "Platform/Core/Clock.h"

#include <set>
#include <utility>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// As URLSearchParams decodes: '+' is a space, %XX a byte, and a % without two hex digits stays.
std::string Decoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text: "%41" gives 4 * 16 + 1 = 65, an 'A', while "%4" at
        // the end is copied as it stands.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            decoded.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            decoded.push_back(text[i] == '+' ? ' ' : text[i]);
        }
    }
    return decoded;
}

// Takes one parameter into `options`; returns why it is refused, or "".
std::string Take(PageOptions& options, const std::string& name, const std::string& value) {
    if (name == "lang") {
        options.Language = value;
        return OptionRules::WhyNotALanguage(value);
    }
    if (name == "seed") {
        options.Seed = OptionRules::ParseSeed(value);
        return OptionRules::WhyNotASeed(value);
    }
    if (name == "local-time") {
        options.LocalTimeTicks = Platform::Clock::ParseLocalDateTime(value);
        return OptionRules::WhyNotALocalTime(value);
    }
    if (name == "ads") {
        // Local only fills the field beside a refusal; the next line returns the reason.
        options.Ads = OptionRules::ParseAdsMode(value).value_or(Platform::Ads::AdsMode::Local);
        return OptionRules::WhyNotAnAdsMode(value);
    }
    if (name == "ad-key") {
        return "the ad key is never read from the address";
    }
    return "unknown parameter (the address takes lang, seed, local-time and ads)";
}

} // namespace

PageOptions PageOptions::FromQuery(std::string_view query) {
    if (query.starts_with('?')) {
        query.remove_prefix(1);
    }
    PageOptions options;
    std::set<std::string> seen;
    while (!query.empty()) {
        // The last pair has no '&', so npos is cut down to the size; the second min keeps
        // remove_prefix within the view.
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        // Split before decoding, so that %26 and %3D stay part of a name or value.
        const std::string name = Decoded(pair.substr(0, equals));
        const std::string value =
            equals == std::string_view::npos ? std::string() : Decoded(pair.substr(equals + 1));
        // Compared once decoded, so "seed=1&%73eed=2" counts as a repeat.
        if (!seen.insert(name).second) {
            options.Refusal = name + ": given more than once";
            options.RefusedParameter = name;
            return options;
        }
        if (std::string why = Take(options, name, value); !why.empty()) {
            options.Refusal = name + ": " + std::move(why);
            options.RefusedParameter = name;
            return options;
        }
    }
    return options;
}
