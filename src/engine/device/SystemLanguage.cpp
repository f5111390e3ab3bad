#include "engine/device/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/device/detail/Lowercase.h"

namespace quendle::engine::device {

namespace {

// ISO 639 language codes (two letters, and the old codes some systems still use) to names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 52> Languages{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
    {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
    {"ru", "Russian"},       {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
    {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"hi", "Hindi"},         {"fa", "Persian"},
    {"ms", "Malay"},         {"gl", "Galician"},      {"ka", "Georgian"},
    {"kk", "Kazakh"},
}};

// An empty locale counts as C, so an environment with nothing set ends up as "English" rather than
// "Unknown". The "C." prefix covers forms such as "C.UTF-8".
bool IsCLocale(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

}  // namespace

std::string LanguageNameFromLocale(std::string_view locale) {
    if (IsCLocale(locale)) {
        return "English";
    }
    // language[_territory][.codeset][@modifier]; BCP 47 tags (zh-Hant-TW) use '-'.
    const std::size_t languageEnd = locale.find_first_of("_-.@");
    const std::string language = detail::Lowercase(locale.substr(0, languageEnd));
    if (language == "zh") {
        const std::string rest =
            detail::Lowercase(locale.substr(std::min(languageEnd, locale.size())));
        const bool traditional = rest.find("hant") != std::string::npos ||
                                 rest.starts_with("_tw") || rest.starts_with("-tw") ||
                                 rest.starts_with("_hk") || rest.starts_with("-hk") ||
                                 rest.starts_with("_mo") || rest.starts_with("-mo");
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const auto& [code, name] : Languages) {
        if (code == language) {
            return std::string(name);
        }
    }
    return "Unknown";
}

std::string LanguageNameFromEnvironment(
    const std::function<const char*(const char*)>& getEnvironment) {
    // An unset variable reads as empty. The views point into the text getEnvironment returned, so
    // that text must stay valid across the later calls made here.
    auto get = [&](const char* name) -> std::string_view {
        const char* value = getEnvironment(name);
        return value ? std::string_view(value) : std::string_view();
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = get(name);
        if (!locale.empty()) {
            break;
        }
    }
    // With LANG=de_DE.UTF-8 and LANGUAGE=fr:en the result is "French"; with LANG=C the same
    // LANGUAGE is ignored and the result is "English".
    if (!IsCLocale(locale)) {
        const std::string_view languages = get("LANGUAGE");
        const std::string_view first = languages.substr(0, languages.find(':'));
        if (!first.empty()) {
            return LanguageNameFromLocale(first);
        }
    }
    return LanguageNameFromLocale(locale);
}

}  // namespace quendle::engine::device
