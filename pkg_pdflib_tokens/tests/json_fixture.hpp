#pragma once

#include <string>

#include "pkg_pdflib_interfaces/value_dump.hpp"

namespace pdflib::tokens::testing {

// A token map from JSON text (fixtures only; the system never parses text).
inline JsonMap mapOf(const std::string& json) {
  return *fromOrderedJson(nlohmann::ordered_json::parse(json)).asMap();
}

// The JSON text of a map, with keys in order and whole numbers apart from real ones.
inline std::string dump(const JsonMap& map) { return toOrderedJson(map).dump(); }

inline std::string normalised(const std::string& json) {
  return nlohmann::ordered_json::parse(json).dump();
}

}  // namespace pdflib::tokens::testing
