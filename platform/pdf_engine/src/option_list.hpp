#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdf_engine {

// One parsed option list: blank-separated `key=value` items, a value either a bare word or a
// text in braces (blanks, nested braces and the escapes \{ \} \\ allowed), a key without a
// value meaning true. Values are kept raw (escapes and inner braces intact) so that a value can
// itself be read as a list or an option list; the getters unescape the leaves.
//
// get* throw EngineError naming the key when the value is absent or malformed; try* never
// throw and answer nothing instead; *Or answer the default when the key is absent and throw
// when the value is malformed.
class OptionList {
 public:
  struct Item {
    std::string key;
    std::string raw;  // "true" for a bare key
    bool bare = false;
  };

  OptionList() = default;
  static OptionList parse(std::string_view text);
  // Makes this the list of one item, as parsing that item alone would give it; the storage of
  // the list before is used again.
  void setOnly(const Item& item) {
    items_.resize(1);
    items_[0] = item;
  }

  // Throws "Unknown option 'k'" for the first key in neither `known` nor `alsoKnown`.
  void requireKnown(std::initializer_list<std::string_view> known,
                    std::initializer_list<std::string_view> alsoKnown = {}) const;

  const std::vector<Item>& items() const { return items_; }
  bool has(std::string_view key) const { return find(key) != nullptr; }
  bool empty() const { return items_.empty(); }

  std::string getString(std::string_view key) const;
  std::optional<std::string> tryString(std::string_view key) const;
  std::string stringOr(std::string_view key, std::string fallback) const;

  double getNumber(std::string_view key) const;
  std::optional<double> tryNumber(std::string_view key) const;
  double numberOr(std::string_view key, double fallback) const;

  int getInt(std::string_view key) const;
  std::optional<int> tryInt(std::string_view key) const;
  int intOr(std::string_view key, int fallback) const;

  bool getBool(std::string_view key) const;
  std::optional<bool> tryBool(std::string_view key) const;
  bool boolOr(std::string_view key, bool fallback) const;

  // The items of a list value ("{a {b c}}" gives "a" and "b c"), unescaped.
  std::vector<std::string> getList(std::string_view key) const;
  std::vector<double> getNumbers(std::string_view key) const;

  // The value, which must be one of `allowed` (case-sensitive).
  std::string keywordOr(std::string_view key, std::initializer_list<std::string_view> allowed,
                        std::string fallback) const;

  // Helpers also used on values that are lists or option lists themselves.
  static std::vector<std::string> splitRaw(std::string_view raw);
  static std::string unescape(std::string_view raw);
  static std::optional<double> parseNumber(std::string_view text);

 private:
  const Item* find(std::string_view key) const;
  std::vector<Item> items_;
};

}  // namespace pdf_engine
