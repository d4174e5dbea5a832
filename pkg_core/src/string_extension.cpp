/*
 * Helpers that cut, compare, trim, check and parse UTF-8 text. Plain searches work on bytes, while
 * ranges, slices and padding widths count UTF-16 units through ICU, so positions of the two kinds
 * must not be mixed. The functions that cut at a marker return the whole text when the marker is
 * missing. Parsing to an integer tries several readings in turn and ends at 0 when none fits.
 */
#include "pkg_core/string_extension.hpp"

#include <unicode/locid.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "decimal_text.hpp"
#include "pkg_core/int_extension.hpp"
#include "pkg_core/vx_exception.hpp"
#include "unicode_text.hpp"

namespace StringExtension {

// For "a=b=c" and the marker "=", this gives "b=c", afterLast "c", beforeFirst "a" and beforeLast
// "a=b".
std::string afterFirst(std::string_view s, std::string_view p) {
  size_t i = s.find(p);
  return std::string(i == std::string_view::npos ? s : s.substr(i + p.size()));
}

std::string afterLast(std::string_view s, std::string_view p) {
  size_t i = s.rfind(p);
  return std::string(i == std::string_view::npos ? s : s.substr(i + p.size()));
}

std::string beforeFirst(std::string_view s, std::string_view p) {
  size_t i = s.find(p);
  return std::string(i == std::string_view::npos ? s : s.substr(0, i));
}

std::string beforeLast(std::string_view s, std::string_view p) {
  size_t i = s.rfind(p);
  return std::string(i == std::string_view::npos ? s : s.substr(0, i));
}

std::string beforeLastAndIncluding(std::string_view s, std::string_view p) {
  size_t i = s.rfind(p);
  return std::string(i == std::string_view::npos ? s : s.substr(0, i + p.size()));
}

// The end marker is searched only behind the start marker. When the start is missing, the search
// runs from the beginning of the text, so "a]b" with "[" and "]" gives "a".
std::string between(std::string_view s, std::string_view start, std::string_view end) {
  return beforeFirst(afterFirst(s, start), end);
}

// An end past the text is clipped, but a bad start throws: for "hello", 3 to 99 gives "lo" and a
// start of 6 is an error. stringSlice returns an empty text in such a case.
std::string getRange(std::string_view s, int start, std::optional<int> end) {
  icu::UnicodeString u = unicode_text::toUtf16(s);
  int stop = std::min(end.value_or(u.length()), u.length());
  if (start < 0 || start > stop) {
    throw vx::RangeError("Range " + std::to_string(start) + ".." + std::to_string(stop) +
                         " is not valid for a text of length " + std::to_string(u.length()));
  }
  return unicode_text::toUtf8(u.tempSubStringBetween(start, stop));
}

std::string slice(std::string_view s, int start, std::optional<int> end) {
  return stringSlice(s, start, end);
}

bool equals(std::string_view s, std::string_view other) { return s == other; }

bool notEquals(std::string_view s, std::string_view other) { return s != other; }

bool equalsIgnoreCase(std::string_view s, std::string_view other) {
  return unicode_text::toLower(s) == unicode_text::toLower(other);
}

bool notEqualsIgnoreCase(std::string_view s, std::string_view other) {
  return !equalsIgnoreCase(s, other);
}

bool containsIgnoreCase(std::string_view s, std::string_view other) {
  return unicode_text::toLower(s).find(unicode_text::toLower(other)) != std::string::npos;
}

int compareToIgnoreCase(std::string_view s, std::string_view other) {
  icu::UnicodeString a = unicode_text::toUtf16(s);
  icu::UnicodeString b = unicode_text::toUtf16(other);
  // The root locale keeps the order the same whatever language the machine is set to.
  a.toLower(icu::Locale::getRoot());
  b.toLower(icu::Locale::getRoot());
  int8_t order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool notContains(std::string_view s, std::string_view p) {
  return s.find(p) == std::string_view::npos;
}

bool notStartsWith(std::string_view s, std::string_view p) { return !s.starts_with(p); }

bool notEndsWith(std::string_view s, std::string_view p) { return !s.ends_with(p); }

std::string suffix(std::string_view s, std::string_view x) {
  return std::string(s) + std::string(x);
}

std::string surround(std::string_view s, std::string_view d) {
  return std::string(d) + std::string(s) + std::string(d);
}

// Removes one occurrence at most: "a//" without "/" is "a/".
std::string removeTrailing(std::string_view s, std::string_view p) {
  if (!p.empty() && s.ends_with(p)) s.remove_suffix(p.size());
  return std::string(s);
}

std::string ifEmpty(std::string_view s, std::string_view fallback) {
  return std::string(s.empty() ? fallback : s);
}

bool isBlank(std::string_view s) { return unicode_text::trim(s).empty(); }

bool isNotBlank(std::string_view s) { return !isBlank(s); }

std::string trimAll(std::string_view s) { return trimMid(unicode_text::trim(s)); }

// A run of two or more white-space characters becomes one space, while a single one stays as it
// is: two tabs between words turn into a space, one tab remains a tab. Runs at the ends shrink too
// but do not vanish, which is why trimAll trims first.
std::string trimMid(std::string_view s) {
  icu::UnicodeString u = unicode_text::toUtf16(s);
  icu::UnicodeString out;
  int32_t i = 0;
  while (i < u.length()) {
    UChar32 c = u.char32At(i);
    // Steps over a whole code point, so a surrogate pair is never split.
    int32_t next = u.moveIndex32(i, 1);
    if (!unicode_text::isWhiteSpace(c)) {
      out.append(c);
      i = next;
      continue;
    }
    int32_t runEnd = next;
    int runLength = 1;
    while (runEnd < u.length() && unicode_text::isWhiteSpace(u.char32At(runEnd))) {
      runEnd = u.moveIndex32(runEnd, 1);
      ++runLength;
    }
    if (runLength >= 2) {
      out.append(UChar32(' '));
    } else {
      out.append(c);
    }
    i = runEnd;
  }
  return unicode_text::toUtf8(out);
}

std::string capitalizeFirst(std::string_view s) {
  icu::UnicodeString u = unicode_text::toUtf16(s);
  if (u.isEmpty()) return "";
  // A surrogate pair is one character; upper-casing half of it would change nothing.
  int32_t firstLength = U16_IS_LEAD(u.charAt(0)) && u.length() > 1 ? 2 : 1;
  icu::UnicodeString first(u, 0, firstLength);
  // Upper-casing may lengthen the text, as "ß" becomes "SS"; working on a separate string leaves
  // the rest untouched.
  first.toUpper(icu::Locale::getRoot());
  return unicode_text::toUtf8(first.append(u, firstLength, u.length() - firstLength));
}

// Pairs are taken from the left, so "a---b" becomes "a", a soft hyphen and "-b". A text that is
// nothing but "--" is kept.
std::string resolveSoftHyphen(std::string_view s) {
  if (s == "--") return std::string(s);
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "--") == 0) {
      out += "\u00AD";
      i += 2;
    } else {
      out += s[i++];
    }
  }
  return out;
}

// Bytes outside A to Z pass unchanged, so multi-byte UTF-8 characters stay intact.
std::string toLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Padding "7" to width 3 with '0' gives "007". A text already at or over the width is returned
// uncut.
std::string padLeft(std::string_view s, int width, char fill) {
  const int length = unicode_text::toUtf16(s).length();
  std::string out;
  if (length < width) out.assign(static_cast<std::size_t>(width - length), fill);
  out += s;
  return out;
}

bool isValidUtf8(std::string_view s) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  const auto validPiece = [](const uint8_t* piece, int32_t length) {
    for (int32_t i = 0; i < length;) {
      UChar32 c;
      // U8_NEXT moves i past the sequence it reads and sets c negative when that sequence is
      // ill-formed.
      U8_NEXT(piece, i, length, c);
      if (c < 0) return false;
    }
    return true;
  };
  // ICU indexes with 32 bits: a longer text is checked in pieces, each cut before a lead byte
  // (a piece that still starts with a continuation byte fails, as it should).
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  std::size_t start = 0;
  while (s.size() - start > kPiece) {
    std::size_t cut = start + kPiece;
    // A UTF-8 character has at most three continuation bytes, so three steps back are enough to
    // reach its lead byte.
    for (int back = 0; back < 3 && (bytes[cut] & 0xC0) == 0x80; ++back) --cut;
    if (!validPiece(bytes + start, static_cast<int32_t>(cut - start))) return false;
    start = cut;
  }
  return validPiece(bytes + start, static_cast<int32_t>(s.size() - start));
}

// Looks at the form alone, without trimming or a range check: "+5" passes, while " 5", "-" and
// "0x1F" do not. toInt accepts more than this.
bool isInteger(std::string_view s) {
  size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  if (i == s.size()) return false;
  return std::all_of(s.begin() + i, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

std::optional<std::int64_t> parseIntegerText(std::string_view text) {
  std::string t = unicode_text::trim(text);
  std::string_view v = t;
  bool negative = false;
  if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
    negative = v[0] == '-';
    v.remove_prefix(1);
  }
  int base = 10;
  // A bare "0x" is too short for this branch and fails later at its "x". The sign is already gone,
  // so "-0x10" gives -16.
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    base = 16;
    v.remove_prefix(2);
  }
  if (v.empty()) return std::nullopt;
  // Accumulated as a negative number, so that the most negative value fits too.
  std::int64_t value = 0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  for (char c : v) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // Tested before multiplying, because signed overflow is undefined. Division rounds toward
    // zero, which makes the bound exact: after -922337203685477580 in base 10, a digit 8 still
    // fits and gives the minimum, while a 9 is refused.
    if (value < (kMin + digit) / base) return std::nullopt;
    value = value * base - digit;
  }
  if (!negative) {
    // The minimum has no positive counterpart in 64 bits, so it is valid only with a minus sign.
    if (value == kMin) return std::nullopt;
    value = -value;
  }
  return value;
}

std::optional<std::int64_t> truncatedDouble(std::string_view text) {
  std::optional<double> value = parseDecimalText(unicode_text::trim(text));
  // "NaN", "Infinity" and overflowing texts are not decimal numbers here: the next step gets them.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  // Cuts toward zero: "12.9" gives 12 and "-12.9" gives -12.
  double truncated = std::trunc(*value);
  if (truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(truncated);
}

}  // namespace

// The order matters. Whole numbers go first because a double would round large ones:
// 9007199254740993 would lose its last unit. Byte sizes come last because that reader takes a
// number from anywhere in the text, so "about 2 KB" gives 2000.
std::int64_t toInt(std::string_view s) {
  if (auto value = parseIntegerText(s)) return *value;
  if (auto value = truncatedDouble(s)) return *value;
  if (auto value = IntExtension::tryParseBytes(s)) return *value;
  return 0;
}

}  // namespace StringExtension

// Negative positions count from the end: for "hello", -3 to -1 becomes 2 to 4 and gives "ll". A
// start still negative after that is raised to 0, and a start at or past the stop gives an empty
// text.
std::string stringSlice(std::string_view text, int start, std::optional<int> end) {
  icu::UnicodeString u = unicode_text::toUtf16(text);
  int length = u.length();
  if (start < 0) start += length;
  int stop = end.value_or(length);
  if (stop < 0) stop += length;
  stop = std::min(stop, length);
  start = std::max(start, 0);
  if (start >= stop) return "";
  return unicode_text::toUtf8(u.tempSubStringBetween(start, stop));
}

// Compares only the two ends, so surrounding white space makes it fail; isJsonParsable checks what
// lies between.
bool looksLikeJsonObject(std::string_view text) {
  return text.starts_with("{") && text.ends_with("}");
}

bool looksLikeJsonArray(std::string_view text) {
  return text.starts_with("[") && text.ends_with("]");
}

bool isJsonParsable(std::string_view text) {
  try {
    return nlohmann::json::accept(text);
  } catch (const std::exception&) {
    // The reader's own failures count as "not parsable", which is the whole answer here.
    return false;
  }
}

// The cheap look at the ends spares most other texts a parse, and it refuses bare values such as
// 12 or null although they are valid JSON.
bool looksLikeJson(std::string_view text) {
  return (looksLikeJsonObject(text) || looksLikeJsonArray(text)) && isJsonParsable(text);
}

bool looksLikeHexColor(std::string_view text) {
  // Allows "#" with three or six digits; it also guards the access to text[0] against an empty
  // text.
  if (text.size() != 4 && text.size() != 7) return false;
  if (text[0] != '#') return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}
