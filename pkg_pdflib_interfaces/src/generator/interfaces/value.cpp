/*
 * Gives a value of one of several kinds its checked access, comparison and message text, and
 * builds an insertion-ordered map from such values. Each as-method tests the kind first and throws
 * a JsonTypeError through wrongKind on a mismatch; only asNumber converts, from whole to real.
 * Lists, maps and functions are held by shared pointer, so a copied value refers to the same list
 * or map as its source.
 */
#include "pkg_pdflib_interfaces/value.hpp"

#include <charconv>

namespace pdflib {

// A null pointer leaves data_ at its default, so the result is a null value and not a list that
// fails when dereferenced.
Value::Value(ListPtr list) {
  if (list) data_ = std::move(list);
}

Value::Value(MapPtr map) {
  if (map) data_ = std::move(map);
}

Value::Value(FunctionPtr function) {
  if (function) data_ = std::move(function);
}

namespace {

[[noreturn]] void wrongKind(Value::Kind expected, Value::Kind actual) {
  throw JsonTypeError("expected " + std::string(Value::kindName(expected)) + ", got " +
                      std::string(Value::kindName(actual)));
}

}  // namespace

bool Value::asBool() const {
  if (!isBool()) wrongKind(Kind::Bool, kind());
  return std::get<bool>(data_);
}

std::int64_t Value::asInteger() const {
  if (!isInteger()) wrongKind(Kind::Integer, kind());
  return std::get<std::int64_t>(data_);
}

double Value::asReal() const {
  if (!isReal()) wrongKind(Kind::Real, kind());
  return std::get<double>(data_);
}

// Whole numbers beyond 2^53 in size can lose their last digits in the conversion.
double Value::asNumber() const {
  if (isInteger()) return static_cast<double>(std::get<std::int64_t>(data_));
  if (!isReal()) wrongKind(Kind::Real, kind());
  return std::get<double>(data_);
}

const std::string& Value::asText() const {
  if (!isText()) wrongKind(Kind::Text, kind());
  return std::get<std::string>(data_);
}

const Value::ListPtr& Value::asList() const {
  if (!isList()) wrongKind(Kind::List, kind());
  return std::get<ListPtr>(data_);
}

const Value::MapPtr& Value::asMap() const {
  if (!isMap()) wrongKind(Kind::Map, kind());
  return std::get<MapPtr>(data_);
}

const Value::FunctionPtr& Value::asFunction() const {
  if (!isFunction()) wrongKind(Kind::Function, kind());
  return std::get<FunctionPtr>(data_);
}

std::string_view Value::kindName(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "a flag";
    case Kind::Integer:
      return "a whole number";
    case Kind::Real:
      return "a real number";
    case Kind::Text:
      return "a text";
    case Kind::List:
      return "a list";
    case Kind::Map:
      return "a map";
    case Kind::Function:
      return "a function";
  }
  return "a value";
}

std::string Value::describe() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return asBool() ? "true" : "false";
    case Kind::Integer:
      return std::to_string(asInteger());
    case Kind::Real: {
      // The shortest text that reads back as the same double takes at most 24 characters, as in
      // -2.2250738585072014e-308, so 32 are enough. to_chars adds no terminator, hence the end
      // taken from result.ptr.
      char buffer[32];
      auto result = std::to_chars(buffer, buffer + sizeof buffer, asReal());
      return std::string(buffer, result.ptr);
    }
    case Kind::Text:
      return asText();
    default:
      return std::string(kindName(kind()));
  }
}

bool operator==(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::List:
      // Compares contents, not pointers: two separately built lists with equal items are equal.
      return *a.asList() == *b.asList();
    case Value::Kind::Map:
      return *a.asMap() == *b.asMap();
    default:
      // Functions end up here and compare by pointer. Whole 1 and real 1.0 do not get this far,
      // because their kinds differ.
      return a.data_ == b.data_;
  }
}

JsonMap::JsonMap(std::initializer_list<Entry> entries) {
  for (const auto& [key, value] : entries) set(key, value);
}

const Value* JsonMap::find(std::string_view key) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

Value* JsonMap::find(std::string_view key) {
  for (auto& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

// An existing key keeps its position and only its value changes: setting a, b, then a again leaves
// the order a, b.
void JsonMap::set(std::string key, Value value) {
  if (Value* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

std::vector<std::string> JsonMap::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& entry : entries_) out.push_back(entry.first);
  return out;
}

// Order counts: the same pairs inserted in another order make an unequal map.
bool operator==(const JsonMap& a, const JsonMap& b) { return a.entries_ == b.entries_; }

}  // namespace pdflib
