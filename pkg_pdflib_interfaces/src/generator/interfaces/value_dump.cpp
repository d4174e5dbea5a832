/*
 * Converts values to ordered JSON and back by recursion over lists and maps, the kind on one side
 * choosing the type on the other. A round trip keeps whole and real numbers apart and preserves
 * key order, but a function comes back as plain text.
 */
#include "pkg_pdflib_interfaces/value_dump.hpp"

namespace pdflib {

nlohmann::ordered_json toOrderedJson(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return nullptr;
    case Value::Kind::Bool:
      return value.asBool();
    case Value::Kind::Integer:
      return value.asInteger();
    case Value::Kind::Real:
      return value.asReal();
    case Value::Kind::Text:
      return value.asText();
    case Value::Kind::List: {
      auto out = nlohmann::ordered_json::array();
      for (const Value& item : *value.asList()) out.push_back(toOrderedJson(item));
      return out;
    }
    case Value::Kind::Map:
      return toOrderedJson(*value.asMap());
    case Value::Kind::Function:
      return "<function>";
  }
  return nullptr;
}

nlohmann::ordered_json toOrderedJson(const JsonMap& map) {
  auto out = nlohmann::ordered_json::object();
  // ordered_json appends a new key at its end, which carries the map's insertion order over.
  for (const auto& [key, value] : map) out[key] = toOrderedJson(value);
  return out;
}

Value fromOrderedJson(const nlohmann::ordered_json& json) {
  switch (json.type()) {
    case nlohmann::ordered_json::value_t::boolean:
      return json.get<bool>();
    case nlohmann::ordered_json::value_t::number_integer:
      return json.get<std::int64_t>();
    // The JSON parser types a non-negative whole number such as 12 as unsigned and -3 as signed;
    // both become the integer kind.
    case nlohmann::ordered_json::value_t::number_unsigned:
      return json.get<std::int64_t>();
    case nlohmann::ordered_json::value_t::number_float:
      return json.get<double>();
    case nlohmann::ordered_json::value_t::string:
      return json.get<std::string>();
    case nlohmann::ordered_json::value_t::array: {
      JsonList items;
      for (const auto& item : json) items.push_back(fromOrderedJson(item));
      return Value::list(std::move(items));
    }
    case nlohmann::ordered_json::value_t::object: {
      auto map = std::make_shared<JsonMap>();
      for (const auto& [key, item] : json.items()) map->set(key, fromOrderedJson(item));
      return Value(map);
    }
    // JSON null lands here, as do binary and discarded values.
    default:
      return Value();
  }
}

}  // namespace pdflib
