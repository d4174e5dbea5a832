/*
 * Lowering and trimming decode UTF-8 into an ICU string, work on it there and encode the result
 * back, so malformed input bytes come out as U+FFFD.
 */
#include "unicode_text.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace unicode_text {

icu::UnicodeString toUtf16(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// U+FEFF needs its own test because the White_Space property leaves it out.
bool isWhiteSpace(UChar32 c) { return c == 0xFEFF || u_isUWhiteSpace(c); }

std::string toLower(std::string_view text) {
  icu::UnicodeString u = toUtf16(text);
  u.toLower(icu::Locale::getRoot());
  return toUtf8(u);
}

std::string trim(std::string_view text) {
  icu::UnicodeString u = toUtf16(text);
  int32_t start = 0;
  // An exclusive end in UTF-16 units; one-unit steps back suffice because white space here never
  // takes a surrogate pair.
  int32_t end = u.length();
  while (start < end && isWhiteSpace(u.char32At(start))) start = u.moveIndex32(start, 1);
  while (end > start && isWhiteSpace(u.char32At(end - 1))) --end;
  icu::UnicodeString trimmed(u, start, end - start);
  return toUtf8(trimmed);
}

}  // namespace unicode_text
