#pragma once

#include <cstdint>
#include <optional>
#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/vo/box_placement.hpp>
#include <pkg_pdflib_enums/enum_names.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pdflib {

// A member of any option enumeration, kept with its enumeration's name.
struct EnumValue {
  std::string_view enumeration;
  std::string_view name;
  int index = 0;

  template <typename E>
  static EnumValue of(E member) {
    return {EnumNames<E>::name, enumName(member), enumIndex(member)};
  }
  template <typename E>
  bool is() const {
    return enumeration == EnumNames<E>::name;
  }
  // The member; vx::StateError when the value belongs to another enumeration.
  template <typename E>
  E as() const {
    if (!is<E>()) {
      throw vx::StateError(std::string(enumeration) + "." + std::string(name) + " is no " +
                           std::string(EnumNames<E>::name));
    }
    return static_cast<E>(index);
  }
  bool operator==(const EnumValue& other) const = default;
  // "Enumeration.member"
  std::string toString() const;
};

// One value of a Block: absent (std::monostate), text, number, integer, flag, enumeration
// member, geometry value or list of numbers.
using BlockValue = std::variant<std::monostate, std::string, double, std::int64_t, bool, EnumValue,
                                BoxPosition, BoxSize, BoxPlacement, std::vector<double>>;

// The value's text (numbers in shortest form with at least one decimal, lists as "[a, b]");
// none for an absent value.
std::optional<std::string> blockValueText(const BlockValue& value);

// Values by key in insertion order.
class BlockValueMap {
 public:
  using Entry = std::pair<std::string, BlockValue>;

  // Replaces the value of an existing key in place; a new key goes to the end.
  void set(const std::string& key, BlockValue value);
  // vx::ArgumentError for a key the map does not hold.
  const BlockValue& at(const std::string& key) const;
  const BlockValue* find(const std::string& key) const;
  bool contains(const std::string& key) const { return find(key) != nullptr; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

// The kind, name, rectangle and size of a Block (11 keys).
class BlockDim : public BlockValueMap {
 public:
  // "key=value , key=value ..." (absent values skipped).
  std::string toString() const;
};

// The properties of a Block (108 keys).
class BlockProps : public BlockValueMap {
 public:
  // "<key=value key={value} ...>": the values of option-list keys in braces.
  std::string toString() const;
};

}  // namespace pdflib
