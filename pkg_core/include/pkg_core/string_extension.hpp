#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Small operations on texts. Texts are UTF-8; lengths and indexes count UTF-16 code units, case
// rules use the full Unicode case mapping and white space is Unicode white space. All are pure.
// "Absent" below: the text does not contain the pattern.
namespace StringExtension {

// The part after the first occurrence of p; s itself when absent.
std::string afterFirst(std::string_view s, std::string_view p);
// The part after the last occurrence of p; s itself when absent.
std::string afterLast(std::string_view s, std::string_view p);
// The part before the first occurrence of p; s itself when absent.
std::string beforeFirst(std::string_view s, std::string_view p);
// The part before the last occurrence of p; s itself when absent.
std::string beforeLast(std::string_view s, std::string_view p);
// The part up to and including the last occurrence of p; s itself when absent.
std::string beforeLastAndIncluding(std::string_view s, std::string_view p);
// beforeFirst(afterFirst(s, start), end).
std::string between(std::string_view s, std::string_view start, std::string_view end);

// The code units from start up to end (cut down to the length; default the length). Throws
// vx::RangeError when start is below 0 or beyond the (cut) end.
std::string getRange(std::string_view s, int start, std::optional<int> end = std::nullopt);
// The same as stringSlice: never fails.
std::string slice(std::string_view s, int start, std::optional<int> end = std::nullopt);

bool equals(std::string_view s, std::string_view other);
bool notEquals(std::string_view s, std::string_view other);
bool equalsIgnoreCase(std::string_view s, std::string_view other);
bool notEqualsIgnoreCase(std::string_view s, std::string_view other);
bool containsIgnoreCase(std::string_view s, std::string_view other);
// -1, 0 or 1 as lower-cased s sorts before, equal to or after lower-cased other, by code units.
int compareToIgnoreCase(std::string_view s, std::string_view other);
bool notContains(std::string_view s, std::string_view p);
bool notStartsWith(std::string_view s, std::string_view p);
bool notEndsWith(std::string_view s, std::string_view p);

// s followed by x.
std::string suffix(std::string_view s, std::string_view x);
// d, s, d.
std::string surround(std::string_view s, std::string_view d);
// s without its final p when it ends with p.
std::string removeTrailing(std::string_view s, std::string_view p);
// The fallback when s is empty.
std::string ifEmpty(std::string_view s, std::string_view fallback);

bool isBlank(std::string_view s);
bool isNotBlank(std::string_view s);
// Trimmed at both ends, then trimMid.
std::string trimAll(std::string_view s);
// Every run of two or more white-space characters becomes one blank; a single one stays.
std::string trimMid(std::string_view s);
// The first code unit upper-cased, the rest unchanged.
std::string capitalizeFirst(std::string_view s);
// Every "--" (from the left, no overlap) becomes a soft hyphen U+00AD; "--" alone stays.
std::string resolveSoftHyphen(std::string_view s);

// An optional sign and one or more ASCII digits, nothing else.
bool isInteger(std::string_view s);

// Only the ASCII letters A to Z lower-cased, every other byte kept: for keywords, header names and
// file extensions, whose matching must not depend on the locale.
std::string toLowerAscii(std::string_view s);
// s with `fill` put in front until it is `width` code units long; s itself when it is as long.
std::string padLeft(std::string_view s, int width, char fill = ' ');

// True when the bytes are well-formed UTF-8: no cut-off sequence, overlong form, surrogate or
// code point above U+10FFFF.
bool isValidUtf8(std::string_view s);

// The text as a whole number, trying in turn: an integer (decimal or "0x" hexadecimal, white
// space around allowed), a decimal number truncated toward zero, a byte size
// (IntExtension::tryParseBytes), and finally 0. Never fails: texts that are not finite or do not
// fit 64 bits go on to the next step.
std::int64_t toInt(std::string_view s);

}  // namespace StringExtension

// Python-like slicing by UTF-16 code units: a negative start or end counts from the end, the end
// is cut to the length (default the length), the start raised to 0; "" when start >= end.
std::string stringSlice(std::string_view text, int start, std::optional<int> end = std::nullopt);

bool looksLikeJsonObject(std::string_view text);
bool looksLikeJsonArray(std::string_view text);
// True when the text is one JSON value; any failure of the reader gives false.
bool isJsonParsable(std::string_view text);
// (looksLikeJsonObject or looksLikeJsonArray) and isJsonParsable.
bool looksLikeJson(std::string_view text);
// "#" and exactly three or six hexadecimal digits of either case.
bool looksLikeHexColor(std::string_view text);
