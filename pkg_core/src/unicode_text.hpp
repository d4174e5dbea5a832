#pragma once

#include <unicode/unistr.h>

#include <string>
#include <string_view>

// Conversions between our UTF-8 texts and ICU's UTF-16 strings, for the rules that count UTF-16
// code units or need Unicode case mapping and white space.
namespace unicode_text {

icu::UnicodeString toUtf16(std::string_view text);
std::string toUtf8(const icu::UnicodeString& text);

// White space as regular expressions and trimming know it: Unicode White_Space and U+FEFF.
bool isWhiteSpace(UChar32 c);

// Full Unicode case mapping, independent of the locale.
std::string toLower(std::string_view text);

// The text without leading and trailing white space.
std::string trim(std::string_view text);

}  // namespace unicode_text
