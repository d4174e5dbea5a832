#pragma once

// The in-memory JSON form of tokens. Unlike a general JSON document it must carry functions
// (scriptable values), keep whole and real numbers apart, tell null from an absent key, and hand
// lists and functions on by identity: a token and the map written from it share them.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "pkg_core/vx_exception.hpp"

namespace pdflib {

namespace generator {
class ScriptController;
}

class Value;
class JsonMap;
using JsonList = std::vector<Value>;

class Value {
 public:
  // A function of (controller, context) that the play calls to get a number or an option text.
  using Function = std::function<Value(generator::ScriptController&, JsonMap& context)>;
  using FunctionPtr = std::shared_ptr<const Function>;
  using ListPtr = std::shared_ptr<JsonList>;
  using MapPtr = std::shared_ptr<JsonMap>;

  enum class Kind { Null, Bool, Integer, Real, Text, List, Map, Function };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool flag) : data_(flag) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) Value(T number) : data_(static_cast<std::int64_t>(number)) {}
  Value(double number) : data_(number) {}
  Value(const char* text) : data_(std::string(text)) {}
  Value(std::string_view text) : data_(std::string(text)) {}
  Value(std::string text) : data_(std::move(text)) {}
  Value(ListPtr list);
  Value(MapPtr map);
  Value(FunctionPtr function);

  static Value function(Function f) {
    return Value(std::make_shared<const Function>(std::move(f)));
  }
  static Value list(JsonList items = {}) {
    return Value(std::make_shared<JsonList>(std::move(items)));
  }

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isInteger() const { return kind() == Kind::Integer; }
  bool isReal() const { return kind() == Kind::Real; }
  bool isNumber() const { return isInteger() || isReal(); }
  bool isText() const { return kind() == Kind::Text; }
  bool isList() const { return kind() == Kind::List; }
  bool isMap() const { return kind() == Kind::Map; }
  bool isFunction() const { return kind() == Kind::Function; }

  // Accessors of the held kind; asking for another kind is a type error.
  bool asBool() const;
  std::int64_t asInteger() const;
  double asReal() const;
  double asNumber() const;  // a whole or real number, as a real
  const std::string& asText() const;
  const ListPtr& asList() const;
  const MapPtr& asMap() const;
  const FunctionPtr& asFunction() const;

  // "null", "a flag", "a whole number", ... for messages.
  static std::string_view kindName(Kind kind);
  // A short text of the value for messages: texts as they are, numbers and flags in JSON form.
  std::string describe() const;

  // Null, flags, numbers and texts compare by value (a whole number never equals a real one),
  // lists and maps by content, functions by identity.
  friend bool operator==(const Value& a, const Value& b);

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, ListPtr, MapPtr,
               FunctionPtr>
      data_;
};

// An insertion-ordered map from text keys to values.
class JsonMap {
 public:
  using Entry = std::pair<std::string, Value>;

  JsonMap() = default;
  JsonMap(std::initializer_list<Entry> entries);

  // The value under `key`, or nothing when the key is absent (a present null is a null value).
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Replaces the value of an existing key in place, else appends the key.
  void set(std::string key, Value value);

  std::vector<std::string> keys() const;
  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // Equal keys in equal order with equal values.
  friend bool operator==(const JsonMap& a, const JsonMap& b);

 private:
  std::vector<Entry> entries_;
};

// The type error of the JSON form: a value of another kind than the one expected.
class JsonTypeError : public vx::Exception {
 public:
  using vx::Exception::Exception;
};

}  // namespace pdflib
