/*
 * Looks up English names of languages by code in a table fixed at compile time, and tells whether
 * a text can serve as a language code. EnglishName does the binary search; NameOrCode and the
 * two-letter case of IsLanguageCode both go through it, so a new table entry reaches all three at
 * once. Nothing is allocated or changed by a search, and a code that is not found is an ordinary
 * result, not an error. Codes are matched exactly as given: "DE" does not find "de".
 */
#include "Platform/Device/LanguageNames.h"

#include <algorithm>
#include <array>

namespace Platform {

namespace {

// Both views point at string literals, which last as long as the program, so a Name can be handed
// out without copying it.
struct LanguageName {
    std::string_view Code;
    std::string_view Name;
};

// Sorted by code, for a binary search. The last three are withdrawn codes that older systems
// still report (Java and old Android say "iw", "in" and "ji").
constexpr auto Names = std::to_array<LanguageName>({
    {"aa", "Afar"},
    {"ab", "Abkhazian"},
    {"ae", "Avestan"},
    {"af", "Afrikaans"},
    {"ak", "Akan"},
    {"am", "Amharic"},
    {"an", "Aragonese"},
    {"ar", "Arabic"},
    {"as", "Assamese"},
    {"av", "Avaric"},
    {"ay", "Aymara"},
    {"az", "Azerbaijani"},
    {"ba", "Bashkir"},
    {"be", "Belarusian"},
    {"bg", "Bulgarian"},
    {"bi", "Bislama"},
    {"bm", "Bambara"},
    {"bn", "Bengali"},
    {"bo", "Tibetan"},
    {"br", "Breton"},
    {"bs", "Bosnian"},
    {"ca", "Catalan"},
    {"ce", "Chechen"},
    {"ch", "Chamorro"},
    {"co", "Corsican"},
    {"cr", "Cree"},
    {"cs", "Czech"},
    {"cu", "Church Slavic"},
    {"cv", "Chuvash"},
    {"cy", "Welsh"},
    {"da", "Danish"},
    {"de", "German"},
    {"dv", "Divehi"},
    {"dz", "Dzongkha"},
    {"ee", "Ewe"},
    {"el", "Greek"},
    {"en", "English"},
    {"eo", "Esperanto"},
    {"es", "Spanish"},
    {"et", "Estonian"},
    {"eu", "Basque"},
    {"fa", "Persian"},
    {"ff", "Fulah"},
    {"fi", "Finnish"},
    {"fj", "Fijian"},
    {"fo", "Faroese"},
    {"fr", "French"},
    {"fy", "Western Frisian"},
    {"ga", "Irish"},
    {"gd", "Scottish Gaelic"},
    {"gl", "Galician"},
    {"gn", "Guarani"},
    {"gu", "Gujarati"},
    {"gv", "Manx"},
    {"ha", "Hausa"},
    {"he", "Hebrew"},
    {"hi", "Hindi"},
    {"ho", "Hiri Motu"},
    {"hr", "Croatian"},
    {"ht", "Haitian Creole"},
    {"hu", "Hungarian"},
    {"hy", "Armenian"},
    {"hz", "Herero"},
    {"ia", "Interlingua"},
    {"id", "Indonesian"},
    {"ie", "Interlingue"},
    {"ig", "Igbo"},
    {"ii", "Sichuan Yi"},
    {"ik", "Inupiaq"},
    {"in", "Indonesian"},
    {"io", "Ido"},
    {"is", "Icelandic"},
    {"it", "Italian"},
    {"iu", "Inuktitut"},
    {"iw", "Hebrew"},
    {"ja", "Japanese"},
    {"ji", "Yiddish"},
    {"jv", "Javanese"},
    {"ka", "Georgian"},
    {"kg", "Kongo"},
    {"ki", "Kikuyu"},
    {"kj", "Kuanyama"},
    {"kk", "Kazakh"},
    {"kl", "Kalaallisut"},
    {"km", "Khmer"},
    {"kn", "Kannada"},
    {"ko", "Korean"},
    {"kr", "Kanuri"},
    {"ks", "Kashmiri"},
    {"ku", "Kurdish"},
    {"kv", "Komi"},
    {"kw", "Cornish"},
    {"ky", "Kyrgyz"},
    {"la", "Latin"},
    {"lb", "Luxembourgish"},
    {"lg", "Ganda"},
    {"li", "Limburgish"},
    {"ln", "Lingala"},
    {"lo", "Lao"},
    {"lt", "Lithuanian"},
    {"lu", "Luba-Katanga"},
    {"lv", "Latvian"},
    {"mg", "Malagasy"},
    {"mh", "Marshallese"},
    {"mi", "Maori"},
    {"mk", "Macedonian"},
    {"ml", "Malayalam"},
    {"mn", "Mongolian"},
    {"mr", "Marathi"},
    {"ms", "Malay"},
    {"mt", "Maltese"},
    {"my", "Burmese"},
    {"na", "Nauru"},
    {"nb", "Norwegian Bokmål"},
    {"nd", "North Ndebele"},
    {"ne", "Nepali"},
    {"ng", "Ndonga"},
    {"nl", "Dutch"},
    {"nn", "Norwegian Nynorsk"},
    {"no", "Norwegian"},
    {"nr", "South Ndebele"},
    {"nv", "Navajo"},
    {"ny", "Chichewa"},
    {"oc", "Occitan"},
    {"oj", "Ojibwa"},
    {"om", "Oromo"},
    {"or", "Odia"},
    {"os", "Ossetian"},
    {"pa", "Punjabi"},
    {"pi", "Pali"},
    {"pl", "Polish"},
    {"ps", "Pashto"},
    {"pt", "Portuguese"},
    {"qu", "Quechua"},
    {"rm", "Romansh"},
    {"rn", "Rundi"},
    {"ro", "Romanian"},
    {"ru", "Russian"},
    {"rw", "Kinyarwanda"},
    {"sa", "Sanskrit"},
    {"sc", "Sardinian"},
    {"sd", "Sindhi"},
    {"se", "Northern Sami"},
    {"sg", "Sango"},
    {"si", "Sinhala"},
    {"sk", "Slovak"},
    {"sl", "Slovenian"},
    {"sm", "Samoan"},
    {"sn", "Shona"},
    {"so", "Somali"},
    {"sq", "Albanian"},
    {"sr", "Serbian"},
    {"ss", "Swati"},
    {"st", "Southern Sotho"},
    {"su", "Sundanese"},
    {"sv", "Swedish"},
    {"sw", "Swahili"},
    {"ta", "Tamil"},
    {"te", "Telugu"},
    {"tg", "Tajik"},
    {"th", "Thai"},
    {"ti", "Tigrinya"},
    {"tk", "Turkmen"},
    {"tl", "Tagalog"},
    {"tn", "Tswana"},
    {"to", "Tongan"},
    {"tr", "Turkish"},
    {"ts", "Tsonga"},
    {"tt", "Tatar"},
    {"tw", "Twi"},
    {"ty", "Tahitian"},
    {"ug", "Uyghur"},
    {"uk", "Ukrainian"},
    {"ur", "Urdu"},
    {"uz", "Uzbek"},
    {"ve", "Venda"},
    {"vi", "Vietnamese"},
    {"vo", "Volapük"},
    {"wa", "Walloon"},
    {"wo", "Wolof"},
    {"xh", "Xhosa"},
    {"yi", "Yiddish"},
    {"yo", "Yoruba"},
    {"za", "Zhuang"},
    {"zh", "Chinese"},
    {"zu", "Zulu"},
});

// The build-time check sorts by this, so it must order codes just as the comparison inside
// EnglishName does; otherwise the check could pass on a table that the search misreads.
constexpr bool CodeBefore(const LanguageName& a, const LanguageName& b) {
    return a.Code < b.Code;
}

constexpr bool SameCode(const LanguageName& a, const LanguageName& b) {
    return a.Code == b.Code;
}

// is_sorted lets equal neighbours through, so adjacent_find looks for those; in a sorted table any
// duplicates stand side by side. An entry added in the wrong place, such as "in" after "is", stops
// the build instead of making some lookups fail.
static_assert(std::is_sorted(Names.begin(), Names.end(), CodeBefore) &&
                  std::adjacent_find(Names.begin(), Names.end(), SameCode) == Names.end(),
              "the search needs the codes sorted and unique");

// Compares the range directly because std::islower depends on the C locale and is undefined for
// negative char values, which bytes of non-ASCII text can be.
bool IsLowerAsciiLetter(char c) {
    return c >= 'a' && c <= 'z';
}

} // namespace

std::optional<std::string_view> LanguageNames::EnglishName(std::string_view code) {
    const auto found =
        std::lower_bound(Names.begin(), Names.end(), code,
                         [](const LanguageName& name, std::string_view c) { return name.Code < c; });
    // lower_bound gives the first entry not less than the code, which need not be a match: "xx"
    // lands on "yi" and "por" on "ps", while "zz" runs past the last entry. The end test must come
    // first, since the end iterator cannot be read.
    if (found == Names.end() || found->Code != code) {
        return std::nullopt;
    }
    return found->Name;
}

// Copies into a string of its own, so the result stays valid after the text behind `code` is gone:
// "pt" gives "Portuguese", "deu" gives "deu".
std::string LanguageNames::NameOrCode(std::string_view code) {
    return std::string(EnglishName(code).value_or(code));
}

bool LanguageNames::IsLanguageCode(std::string_view code) {
    if (code.size() == 2) {
        return EnglishName(code).has_value();
    }
    // Only the form is checked here, so "deu" and a made-up "qqq" both pass, while "Deu", "d1u",
    // an empty text and four letters do not.
    return code.size() == 3 && std::all_of(code.begin(), code.end(), IsLowerAsciiLetter);
}

} // namespace Platform
