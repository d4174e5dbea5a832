/*
 * Parses a text of `key=value` options into items and converts a value only when it is asked for.
 * Scanner cuts the text into words and braced groups; parse() stores the values raw, with escapes
 * and inner braces intact, so that splitRaw() can still split them as lists later. The getters
 * look keys up through find(). Those named try answer nullopt when there is no usable value, those
 * named get throw, and those ending in Or use the fallback for an absent key only, so a malformed
 * value still throws.
 */
#include "option_list.hpp"

#include <charconv>
#include <cmath>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A cursor over text it does not own: the views it returns point into that text and must not
// outlive it. peek() needs a preceding check that atEnd() is false.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }
  void advance() { ++pos_; }

  // After an opening brace: the raw text up to its matching closing brace.
  std::string_view braced() {
    // For `{a{b}c} d` the result is `a{b}c`, and the cursor stops right after the outer closing
    // brace.
    size_t start = ++pos_;
    int depth = 1;
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      // An escaped brace does not count towards the depth. The backslash stays in the result for
      // unescape() to remove.
      if (c == '\\' && pos_ + 1 < text_.size()) {
        pos_ += 2;
        continue;
      }
      if (c == '{') ++depth;
      if (c == '}' && --depth == 0) {
        std::string_view inner = text_.substr(start, pos_ - start);
        ++pos_;
        return inner;
      }
      ++pos_;
    }
    throw EngineError("Unbalanced braces in option list '" + std::string(text_) + "'");
  }

  // A bare word: up to a blank, '=' (when `stopAtEquals`) or a brace.
  std::string_view word(bool stopAtEquals) {
    size_t start = pos_;
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      // Only keys end at '=', so `a=b=c` gives the key `a` and the value `b=c`.
      if (isBlank(c) || (stopAtEquals && c == '=')) break;
      if (c == '\\' && pos_ + 1 < text_.size()) {
        pos_ += 2;
        continue;
      }
      if (c == '{' || c == '}') {
        throw EngineError("Unexpected '" + std::string(1, c) + "' in option list '" +
                          std::string(text_) + "'");
      }
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

// For example, `a=1 b {c d}={x {y}}` gives `a` with `1`, `b` with `true`, and `c d` with `x {y}`.
OptionList OptionList::parse(std::string_view text) {
  OptionList list;
  Scanner scan(text);
  for (scan.skipBlanks(); !scan.atEnd(); scan.skipBlanks()) {
    std::string key = scan.peek() == '{' ? unescape(scan.braced()) : std::string(scan.word(true));
    // A text such as `=5` ends up here, because word() stops at once on '='. Without the throw, an
    // empty `{}` would also pass as a key.
    if (key.empty()) throw EngineError("Option without a key in '" + std::string(text) + "'");
    // Blanks may surround the '=', so they are skipped before deciding whether a value follows.
    scan.skipBlanks();
    if (scan.atEnd() || scan.peek() != '=') {
      // A key standing alone gets the raw value `true`, so getBool() reads it as switched on.
      list.items_.push_back({std::move(key), "true", true});
      continue;
    }
    scan.advance();
    scan.skipBlanks();
    if (scan.atEnd()) throw EngineError("Option '" + key + "' has no value");
    std::string raw =
        scan.peek() == '{' ? std::string(scan.braced()) : std::string(scan.word(false));
    list.items_.push_back({std::move(key), std::move(raw), false});
  }
  return list;
}

void OptionList::requireKnown(std::initializer_list<std::string_view> known,
                              std::initializer_list<std::string_view> alsoKnown) const {
  // A key passes when either list has it; the first one found in neither throws.
  for (const Item& item : items_) {
    bool found = false;
    for (std::string_view k : known) found = found || k == item.key;
    for (std::string_view k : alsoKnown) found = found || k == item.key;
    if (!found) throw EngineError("Unknown option '" + item.key + "'");
  }
}

const OptionList::Item* OptionList::find(std::string_view key) const {
  // The last occurrence wins, as when options are appended to a list.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    // The pointer leads into items_ and holds only as long as the list is not changed.
    if (it->key == key) return &*it;
  }
  return nullptr;
}

// Splits one level only: `a {b {c}} {}` gives `a`, `b {c}` and an empty string. The parts keep
// their escapes, so a nested list can be split again.
std::vector<std::string> OptionList::splitRaw(std::string_view raw) {
  std::vector<std::string> parts;
  Scanner scan(raw);
  for (scan.skipBlanks(); !scan.atEnd(); scan.skipBlanks()) {
    parts.emplace_back(scan.peek() == '{' ? scan.braced() : scan.word(false));
  }
  return parts;
}

std::string OptionList::unescape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\\' && i + 1 < raw.size()) {
      char next = raw[i + 1];
      // Other backslashes stay as they are: `C:\temp` is unchanged, while `\\{` becomes `\{`.
      if (next == '{' || next == '}' || next == '\\') {
        out += next;
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::optional<double> OptionList::parseNumber(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // std::from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text, so `12pt` is refused. The last test is needed because
  // from_chars also reads infinities and NaN.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> OptionList::tryString(std::string_view key) const {
  const Item* item = find(key);
  if (!item) return std::nullopt;
  return unescape(item->raw);
}

std::string OptionList::getString(std::string_view key) const {
  auto value = tryString(key);
  if (!value) throw EngineError("Option '" + std::string(key) + "' is missing");
  return *value;
}

std::string OptionList::stringOr(std::string_view key, std::string fallback) const {
  auto value = tryString(key);
  return value ? *value : std::move(fallback);
}

std::optional<double> OptionList::tryNumber(std::string_view key) const {
  const Item* item = find(key);
  // An absent key and a malformed number look the same to the caller here; getNumber() tells them
  // apart.
  return item ? parseNumber(item->raw) : std::nullopt;
}

double OptionList::getNumber(std::string_view key) const {
  const Item* item = find(key);
  if (!item) throw EngineError("Option '" + std::string(key) + "' is missing");
  auto value = parseNumber(item->raw);
  if (!value) {
    throw EngineError("Option '" + std::string(key) + "' expects a number, not '" + item->raw +
                      "'");
  }
  return *value;
}

double OptionList::numberOr(std::string_view key, double fallback) const {
  return has(key) ? getNumber(key) : fallback;
}

std::optional<int> OptionList::tryInt(std::string_view key) const {
  auto value = tryNumber(key);
  // The range is tested before the cast, since converting a double that does not fit an int is
  // undefined. `3.0` gives 3, `2.5` gives nothing, and the symmetric bound also refuses
  // -2147483648.
  if (!value || *value != std::trunc(*value) || std::fabs(*value) > 2147483647.0) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

int OptionList::getInt(std::string_view key) const {
  double value = getNumber(key);
  if (value != std::trunc(value) || std::fabs(value) > 2147483647.0) {
    // find() cannot be null here, as getNumber() has already thrown for an absent key.
    throw EngineError("Option '" + std::string(key) + "' expects a whole number, not '" +
                      find(key)->raw + "'");
  }
  return static_cast<int>(value);
}

int OptionList::intOr(std::string_view key, int fallback) const {
  return has(key) ? getInt(key) : fallback;
}

std::optional<bool> OptionList::tryBool(std::string_view key) const {
  const Item* item = find(key);
  if (!item) return std::nullopt;
  // The comparison is exact: `True` or `1` is no boolean.
  if (item->raw == "true") return true;
  if (item->raw == "false") return false;
  return std::nullopt;
}

bool OptionList::getBool(std::string_view key) const {
  // Absence is ruled out first, so an empty result from tryBool() can only mean a wrong value, and
  // find() below has an item to quote.
  if (!has(key)) throw EngineError("Option '" + std::string(key) + "' is missing");
  auto value = tryBool(key);
  if (!value) {
    throw EngineError("Option '" + std::string(key) + "' expects true or false, not '" +
                      find(key)->raw + "'");
  }
  return *value;
}

bool OptionList::boolOr(std::string_view key, bool fallback) const {
  return has(key) ? getBool(key) : fallback;
}

std::vector<std::string> OptionList::getList(std::string_view key) const {
  const Item* item = find(key);
  if (!item) throw EngineError("Option '" + std::string(key) + "' is missing");
  std::vector<std::string> parts = splitRaw(item->raw);
  // Unescaping has to come after the split: `a\{b c` gives `a{b` and `c`, whereas unescaping first
  // would leave a bare brace that word() refuses.
  for (std::string& part : parts) part = unescape(part);
  return parts;
}

std::vector<double> OptionList::getNumbers(std::string_view key) const {
  std::vector<double> numbers;
  // One part that is no number fails the whole list; an empty value gives an empty vector.
  for (const std::string& part : getList(key)) {
    auto value = parseNumber(part);
    if (!value) {
      throw EngineError("Option '" + std::string(key) + "' expects numbers, not '" + part + "'");
    }
    numbers.push_back(*value);
  }
  return numbers;
}

std::string OptionList::keywordOr(std::string_view key,
                                  std::initializer_list<std::string_view> allowed,
                                  std::string fallback) const {
  auto value = tryString(key);
  // The fallback is returned without being checked against the allowed words.
  if (!value) return fallback;
  std::string expected;
  for (std::string_view a : allowed) {
    if (a == *value) return *value;
    expected += (expected.empty() ? "" : ", ") + std::string(a);
  }
  throw EngineError("Option '" + std::string(key) + "' has the value '" + *value +
                    "'; expected one of: " + expected);
}

}  // namespace pdf_engine
