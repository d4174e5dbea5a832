#pragma once

// Between the in-memory form and JSON documents, for fixtures and debug output only: functions
// become the text "<function>", everything else keeps its kind and order.

#include <nlohmann/json.hpp>

#include "pkg_pdflib_interfaces/value.hpp"

namespace pdflib {

nlohmann::ordered_json toOrderedJson(const Value& value);
nlohmann::ordered_json toOrderedJson(const JsonMap& map);
Value fromOrderedJson(const nlohmann::ordered_json& json);

}  // namespace pdflib
