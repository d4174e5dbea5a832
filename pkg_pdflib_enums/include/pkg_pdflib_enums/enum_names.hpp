#pragma once

// The shared shape of the PDF option enumerations: every enumeration E is an `enum class` with
// members from position 0 and a specialisation of EnumNames<E> that gives its name and the texts
// of its members in order. The member texts are the names written into option lists and the
// JSON form of tokens; the identifier may differ where the name is a C++ keyword.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pkg_core/vx_exception.hpp"

namespace pdflib {

template <typename E>
struct EnumNames;  // specialised beside each enumeration: `name` and `members`

template <typename E>
constexpr std::size_t enumCount() {
  return EnumNames<E>::members.size();
}

// Position of the member, counted from 0.
template <typename E>
constexpr int enumIndex(E value) {
  return static_cast<int>(value);
}

// The member's own text, e.g. "north".
template <typename E>
constexpr std::string_view enumName(E value) {
  return EnumNames<E>::members.at(static_cast<std::size_t>(value));
}

// The text form "Enumeration.member", e.g. "FitOrientation.north".
template <typename E>
std::string toString(E value) {
  return std::string(EnumNames<E>::name) + "." + std::string(enumName(value));
}

// The member names joined by ", " in declaration order.
template <typename E>
std::string enumNameList() {
  std::string out;
  for (std::string_view member : EnumNames<E>::members) {
    if (!out.empty()) out += ", ";
    out += member;
  }
  return out;
}

// The member whose name equals `name` exactly (case counts), or nothing.
template <typename E>
constexpr std::optional<E> tryEnumByName(std::string_view name) {
  const auto& members = EnumNames<E>::members;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

// The member whose name equals `name` exactly; an unknown name is an invalid-argument error that
// quotes the name and lists the accepted ones.
template <typename E>
E enumByName(std::string_view name) {
  if (auto member = tryEnumByName<E>(name)) return *member;
  throw vx::ArgumentError("`" + std::string(name) +
                          "` is not one of the supported values: " + enumNameList<E>());
}

// The member at `index`; a position outside the list is a range error.
template <typename E>
E enumByIndex(std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= enumCount<E>()) {
    throw vx::RangeError(std::string(EnumNames<E>::name) + ": no member at position " +
                         std::to_string(index));
  }
  return static_cast<E>(index);
}

}  // namespace pdflib
