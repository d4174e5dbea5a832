#pragma once

#include <yaml-cpp/yaml.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Reading YAML values by the core schema: a plain scalar that reads as null, a boolean or a number
// is not a text.
namespace YamlValues {

bool isText(const YAML::Node& node);
bool isBool(const YAML::Node& node);
// The value as text: a text as it is, a boolean as "true"/"false", a number as written.
std::string textForm(const YAML::Node& node);
// The value as plain JSON (maps keep their order; scalars typed by the core schema).
nlohmann::ordered_json toJson(const YAML::Node& node);

}  // namespace YamlValues
