#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quendle::engine::device {

/// The language name of a POSIX locale ("ru_RU.UTF-8" -> "Russian", "zh_TW" ->
/// "ChineseTraditional", "C" -> "English"); "Unknown" for a language the table does not know.
std::string LanguageNameFromLocale(std::string_view locale);

/// The language name of the user's message locale, chosen as gettext does: LANGUAGE (its first
/// entry) unless the locale is C/POSIX, else the first set of LC_ALL, LC_MESSAGES, LANG.
std::string LanguageNameFromEnvironment(
    const std::function<const char*(const char*)>& getEnvironment);

}  // namespace quendle::engine::device
