/*
 * Turns Block values of differing kinds into text and keeps them in lists that preserve the order
 * of first insertion. One conversion function serves both printed forms, and a value it has no
 * text for is left out of the output instead of being printed as empty. Storing under an existing
 * key replaces the value in place, and lookups scan the entries from the start, comparing keys
 * exactly.
 */
#include <algorithm>
#include <array>
#include <pkg_pdflib/extensions/number_text.hpp>
#include <pkg_pdflib/pdi/block_value.hpp>

namespace pdflib {

namespace {

// Inherits the call operator of each lambda passed in, which merges them into one overload set
// from which std::visit picks by the type held.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets the compiler deduce the lambda types from the braced list, so they need not be named.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Keys whose values are written in braces, as option lists need them.
constexpr std::array<std::string_view, 28> kBracedKeys = {
    "Cextraoptions", "adjustmethod",      "alignchar",     "alignment",     "defaultimage",
    "defaultpdf",    "escapesequence",    "fillcolor",     "firstlinedist", "fixedleading",
    "fontname",      "fontstyle",         "hortabmethod",  "kerning",       "lastalignment",
    "lastlinedist",  "leading",           "maxlines",      "overline",      "pdiusebox",
    "stamp",         "strikeout",         "strokecolor",   "tabalignment",  "textflow",
    "underline",     "underlineposition", "underlinewidth"};

}  // namespace

std::string EnumValue::toString() const {
  return std::string(enumeration) + "." + std::string(name);
}

// An unset value gives nullopt, which differs from an empty string: that one is returned as text.
// The generic lambda serves types that have toString(); for the other kinds the non-template
// lambda with the exact type wins overload resolution.
std::optional<std::string> blockValueText(const BlockValue& value) {
  return std::visit(
      Overloaded{
          [](std::monostate) -> std::optional<std::string> { return std::nullopt; },
          [](const std::string& text) -> std::optional<std::string> { return text; },
          [](double number) -> std::optional<std::string> { return shortestDecimal(number); },
          [](std::int64_t integer) -> std::optional<std::string> {
            return std::to_string(integer);
          },
          [](bool flag) -> std::optional<std::string> { return flag ? "true" : "false"; },
          [](const auto& object) -> std::optional<std::string> { return object.toString(); },
          [](const std::vector<double>& numbers) -> std::optional<std::string> {
            // An empty vector yields "[]", and two numbers a and b yield "[a, b]".
            std::string text = "[";
            for (std::size_t i = 0; i < numbers.size(); ++i) {
              text += (i == 0 ? "" : ", ") + shortestDecimal(numbers[i]);
            }
            return text + "]";
          },
      },
      value);
}

void BlockValueMap::set(const std::string& key, BlockValue value) {
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(key, std::move(value));
}

// The result points into the stored entries, so don't hold it across a later set, which may move
// them. An unknown key gives nullptr, where at() throws.
const BlockValue* BlockValueMap::find(const std::string& key) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

const BlockValue& BlockValueMap::at(const std::string& key) const {
  if (const BlockValue* value = find(key)) return *value;
  throw vx::ArgumentError("No Block value '" + key + "'");
}

std::string BlockDim::toString() const {
  std::string text;
  bool first = true;
  for (const auto& [key, value] : *this) {
    auto valueText = blockValueText(value);
    if (!valueText) continue;
    // Each printed entry ends in a space and later ones start with a comma, so Name A and Field B
    // give "Name=A , Field=B ".
    text += (first ? "" : ", ") + key + "=" + *valueText + " ";
    // Cleared only once something was printed, so skipped entries at the start cause no leading
    // comma.
    first = false;
  }
  return text;
}

std::string BlockProps::toString() const {
  std::string text = "<";
  for (const auto& [key, value] : *this) {
    auto valueText = blockValueText(value);
    if (!valueText) continue;
    // Braces depend on the key alone, not on the value: alignment a and name b print as
    // "<alignment={a} name=b >".
    const bool braced = std::find(kBracedKeys.begin(), kBracedKeys.end(), key) != kBracedKeys.end();
    text += braced ? key + "={" + *valueText + "} " : key + "=" + *valueText + " ";
  }
  return text + ">";
}

}  // namespace pdflib
