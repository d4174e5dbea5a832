#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pkg_local_services/semantic_version.hpp"
#include "pkg_manifest/uri.hpp"
#include "pkg_manifest/version_constraint.hpp"

// The text forms of the values a manifest entry can hold.
inline std::string textOf(const std::string& value) { return value; }
inline std::string textOf(bool value) { return value ? "true" : "false"; }
inline std::string textOf(const SemanticVersion& value) { return value.text(); }
inline std::string textOf(const VersionConstraint& value) { return value.text(); }
inline std::string textOf(const Uri& value) { return value.text(); }

// One manifest entry: its key, its value (maybe unset) and whether it may be absent.
template <class T>
struct KeyValue {
  std::string key;
  std::optional<T> value;
  bool optional = false;

  KeyValue(std::string key = "", bool optional = false) : key(std::move(key)), optional(optional) {}

  // Required entries are always present; optional ones when the value's text is not empty.
  bool isPresent() const { return !optional || (value && !textOf(*value).empty()); }
  // Whether the value is set and its text not empty.
  bool hasText() const { return value && !textOf(*value).empty(); }
  std::string toString() const { return key + ": " + (value ? textOf(*value) : "null"); }
};

// One manifest entry whose value is a list; a set empty list counts as present.
template <class T>
struct KeyList {
  std::string key;
  std::optional<std::vector<T>> value;
  bool optional = false;

  KeyList(std::string key = "", bool optional = false) : key(std::move(key)), optional(optional) {}

  bool isPresent() const { return value.has_value(); }
  bool isEmpty() const { return !value || value->empty(); }
  // "key:", then one "  - item" line per item.
  std::string toString() const {
    std::string text = key + ":\n";
    if (value) {
      for (const auto& item : *value) text += "  - " + textOf(item) + "\n";
    }
    return text;
  }
};
