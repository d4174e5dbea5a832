/*
 * Keeps the six colour tables and finds a colour's hex by its exact name. A table refers to its
 * entry list but copies names and hex values into a map when it is made, and lookups read that
 * map. Tables are made on first use in each thread, so colorsInit changes the lists of the calling
 * thread alone.
 */
#include "pkg_colors/color_table.hpp"

#include <cctype>

#include "color/color_lists.hpp"

namespace vx {

ColorTable::ColorTable(std::vector<ColorEntry>& colors) : colors(colors) {
  name2hex.reserve(colors.size());
  // When a name occurs twice, the later entry wins.
  for (const ColorEntry& e : colors) name2hex[e.name] = e.hex;
}

// The list function runs only when a thread first asks for the table; later calls return the same
// object.
#define VX_COLOR_TABLE(table, list)        \
  ColorTable& table() {                    \
    thread_local ColorTable value(list()); \
    return value;                          \
  }

VX_COLOR_TABLE(p_named, _aNAMED)
VX_COLOR_TABLE(p_guide_coated, _aGUIDE_COATED)
VX_COLOR_TABLE(p_guide_uncoated, _aGUIDE_UNCOATED)
VX_COLOR_TABLE(p_cmyk_coated, _aCMYK_COATED)
VX_COLOR_TABLE(p_cmyk_uncoated, _aCMYK_UNCOATED)
VX_COLOR_TABLE(p_ral, _aRAL)

#undef VX_COLOR_TABLE

const std::vector<ColorTable*>& aCOLORS() {
  // Braced initialisers run in order, so the tables are made in lookup order.
  thread_local const std::vector<ColorTable*> tables{&p_named(),          &p_guide_coated(),
                                                     &p_guide_uncoated(), &p_cmyk_coated(),
                                                     &p_cmyk_uncoated(),  &p_ral()};
  return tables;
}

const ColorTable* name2table(std::string_view name) {
  const std::string key(name);
  for (const ColorTable* table : aCOLORS()) {
    // Tables are tried in lookup order, so a name found in several gives the earliest one.
    if (table->name2hex.contains(key)) return table;
  }
  return nullptr;
}

std::string name2hex(std::string_view name) {
  const ColorTable* table = name2table(name);
  return table ? table->name2hex.at(std::string(name)) : std::string();
}

namespace {

std::string normalizeHex(std::string hex) {
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hex;
}

}  // namespace

void colorsInit() {
  for (ColorTable* table : aCOLORS()) {
    // Changes the entries only; the maps keep the spelling they were made with.
    for (ColorEntry& e : table->colors) e.hex = normalizeHex(std::move(e.hex));
  }
}

}  // namespace vx
