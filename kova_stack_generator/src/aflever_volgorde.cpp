/*
 * Turns a route-list row into an entry whose key sorts by delivery day and then by place in the
 * list. fromRow finds cells by header, normalises the store number, settles the route and builds
 * the key through dagNummer. colorForDag searches the same route text separately, with its own
 * word table.
 */
#include "kova_stack_generator/aflever_volgorde.hpp"

#include <algorithm>
#include <utility>

#include "pkg_core/string_extension.hpp"

namespace {

// The cell of the first column with this header, or empty.
std::string cellOf(const std::vector<std::string>& row, const std::vector<std::string>& headers,
                   const std::string& header) {
  const auto it = std::find(headers.begin(), headers.end(), header);
  if (it == headers.end()) return {};
  const auto column = static_cast<std::size_t>(it - headers.begin());
  // A row may be shorter than the headers; its absent cells read as empty.
  return column < row.size() ? row[column] : std::string();
}

const std::vector<std::pair<std::string, std::string>>& days() {
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"vrijdag", "01"}, {"zaterdag", "02"}, {"zondag", "03"},   {"maandag", "04"},
      {"dinsdag", "05"}, {"woensdag", "06"}, {"donderdag", "07"}};
  return table;
}

}  // namespace

// Padded to five digits like nummer in fromRow, since the two are compared as strings.
const std::array<std::string, 2> kSpecialFilialen = {StringExtension::padLeft("590", 5, '0'),
                                                     StringExtension::padLeft("975", 5, '0')};

AfleverVolgorde AfleverVolgorde::fromRow(int position, const std::vector<std::string>& row,
                                         const std::vector<std::string>& headers) {
  AfleverVolgorde entry;
  // Going through an integer drops leading zeros before padding, so "590" and "0590" both become
  // "00590".
  entry.nummer = StringExtension::padLeft(
      std::to_string(StringExtension::toInt(cellOf(row, headers, "Filiaalnummer"))), 5, '0');
  const bool special = std::find(kSpecialFilialen.begin(), kSpecialFilialen.end(), entry.nummer) !=
                       kSpecialFilialen.end();
  entry.rit = special ? "Woensdag" : cellOf(row, headers, "Rit");
  entry.index = StringExtension::padLeft(std::to_string(position), 4, '0');
  // The route must be settled first. Store 590 at position 12 gets "Woensdag" and so "06_0012".
  // Four digits keep text order equal to list order up to position 9999.
  entry.volgorde = dagNummer(entry.rit) + "_" + entry.index;
  return entry;
}

std::string AfleverVolgorde::dagNummer(const std::string& route) {
  const std::string text = StringExtension::toLowerAscii(route);
  // The day may stand anywhere in the route, in any ASCII case. With two days the table order
  // decides: "donderdag/vrijdag" gives "01".
  for (const auto& [day, number] : days()) {
    if (text.find(day) != std::string::npos) return number;
  }
  return "00";
}

vx::CMYK AfleverVolgorde::colorForDag(const std::string& route) {
  const std::string text = StringExtension::toLowerAscii(route);
  static const std::vector<std::pair<std::string, vx::CMYK>> colours = {
      {"vrijdag", {0, 1, 1, 0}},         {"zaterdag", {0, 0.3, 0, 0}}, {"zondag", {0, 0, 0.3, 0}},
      {"maandag", {1, 1, 0, 0}},         {"dinsdag", {0, 0, 1, 0}},    {"woensdag", {1, 0, 1, 0}},
      {"donderdag", {0, 0.3, 0.3, 0.3}}, {"noodpakket", {0, 1, 0, 0}}, {"reserve", {0, 1, 0, 0}}};
  // Days come before the other words, so "Reserve maandag" gets Monday's colour; "reserve" alone
  // gets magenta, though its day number is "00".
  for (const auto& [word, colour] : colours) {
    if (text.find(word) != std::string::npos) return colour;
  }
  return {1, 0, 0, 0};
}
