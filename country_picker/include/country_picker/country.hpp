#pragma once

#include <string>
#include <vector>

// One country (or region) by its upper-case code.
struct Country {
  std::string isoCode;

  bool operator==(const Country&) const = default;
};

// Every country the picker knows, ordered by English name (Åland last); made on first use.
const std::vector<Country>& countryList();
