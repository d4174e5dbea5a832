#pragma once

#include <array>
#include <string>
#include <vector>

#include "pkg_colors/cmyk.hpp"

// Stores whose route is always "Woensdag".
extern const std::array<std::string, 2> kSpecialFilialen;

// One route-list entry with its delivery-order key (day number, "_", position).
struct AfleverVolgorde {
  std::string index;
  std::string nummer;
  std::string rit;
  std::string volgorde;

  bool operator==(const AfleverVolgorde&) const = default;

  // One data row at `position` (0 for the row below the headers).
  static AfleverVolgorde fromRow(int position, const std::vector<std::string>& row,
                                 const std::vector<std::string>& headers);
  // "01" (vrijdag) to "07" (donderdag); "00" for a route without a day.
  static std::string dagNummer(const std::string& route);
  // The sticker colour of the route's day.
  static vx::CMYK colorForDag(const std::string& route);
};
