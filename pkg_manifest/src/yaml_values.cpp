/*
 * Sorts plain YAML scalars into boolean, integer, float or text by their spelling, then converts
 * nodes to JSON or text. Quoted scalars count as text whatever they spell. toJson and textForm
 * call each other: toJson needs textForm for map keys, and textForm hands sequences and maps back
 * to toJson.
 */
#include "yaml_values.hpp"

#include <regex>

namespace YamlValues {

namespace {

// yaml-cpp tags a quoted scalar "!", so "12" in quotes is not plain and stays a text.
bool isPlain(const YAML::Node& node) { return node.IsScalar() && node.Tag() != "!"; }

bool looksLikeInt(const std::string& s) {
  static const std::regex pattern(R"(^([-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+)$)");
  return std::regex_match(s, pattern);
}

bool looksLikeFloat(const std::string& s) {
  static const std::regex pattern(
      R"(^([-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?|[-+]?\.(inf|Inf|INF)|\.(nan|NaN|NAN))$)");
  return std::regex_match(s, pattern);
}

}  // namespace

bool isBool(const YAML::Node& node) {
  if (!isPlain(node)) return false;
  static const std::regex pattern("^(true|True|TRUE|false|False|FALSE)$");
  return std::regex_match(node.Scalar(), pattern);
}

bool isText(const YAML::Node& node) {
  if (!node.IsScalar()) return false;
  if (!isPlain(node)) return true;
  const std::string& s = node.Scalar();
  return !isBool(node) && !looksLikeInt(s) && !looksLikeFloat(s);
}

std::string textForm(const YAML::Node& node) {
  if (!node.IsDefined() || node.IsNull()) return "null";
  if (isBool(node)) return node.Scalar()[0] == 't' || node.Scalar()[0] == 'T' ? "true" : "false";
  if (node.IsScalar()) return node.Scalar();
  return toJson(node).dump();
}

nlohmann::ordered_json toJson(const YAML::Node& node) {
  using Json = nlohmann::ordered_json;
  if (!node.IsDefined() || node.IsNull()) return nullptr;
  if (node.IsSequence()) {
    Json list = Json::array();
    for (const auto& item : node) list.push_back(toJson(item));
    return list;
  }
  if (node.IsMap()) {
    Json map = Json::object();
    for (const auto& entry : node) map[textForm(entry.first)] = toJson(entry.second);
    return map;
  }
  if (isText(node)) return node.Scalar();
  if (isBool(node)) return textForm(node) == "true";
  const std::string& s = node.Scalar();
  // Integers go first because the float pattern matches them too: 12 would become 12.0. A number
  // too large for long long is kept as its text.
  if (looksLikeInt(s)) {
    try {
      // stoll knows no 0o prefix, so it is cut off: 0o17 gives 15. The explicit base 10 reads 010
      // as 10.
      if (s.rfind("0o", 0) == 0) return std::stoll(s.substr(2), nullptr, 8);
      return std::stoll(s, nullptr, s.rfind("0x", 0) == 0 ? 16 : 10);
    } catch (const std::exception&) {
      return s;
    }
  }
  try {
    return std::stod(s);
  } catch (const std::exception&) {
    return s;  // .inf and .nan have no JSON form
  }
}

}  // namespace YamlValues
