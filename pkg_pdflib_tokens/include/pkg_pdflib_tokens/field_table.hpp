#pragma once

// One table per token kind describes its own fields in declared order: JSON key, the member of
// the kind's field struct, when it is written and what the reader takes for an absent or null
// key. Writing and reading walk that table, so no kind carries a writer or reader of its own.
//
// The tables point at members of the field structs themselves, never at members that a token
// class inherits: g++ 12 takes wrong offsets for the latter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pkg_pdflib_enums/annotation_type.hpp"
#include "pkg_pdflib_enums/fit_orientation.hpp"
#include "pkg_pdflib_enums/line_cap.hpp"
#include "pkg_pdflib_enums/line_join.hpp"
#include "pkg_pdflib_enums/page_orientation.hpp"
#include "pkg_pdflib_interfaces/i_token.hpp"

namespace pdflib::tokens {

enum class Write {
  Always,   // also when the field holds its default, or null
  WhenSet,  // only when the field holds a value
};

// What the reader takes for an absent or null key: null, a flag, a whole or real number, a text.
class FieldDefault {
 public:
  constexpr FieldDefault() = default;
  static constexpr FieldDefault flag(bool v) { return FieldDefault(Data(v)); }
  static constexpr FieldDefault integer(std::int64_t v) { return FieldDefault(Data(v)); }
  static constexpr FieldDefault real(double v) { return FieldDefault(Data(v)); }
  static constexpr FieldDefault text(std::string_view v) { return FieldDefault(Data(v)); }

  Value toValue() const;

 private:
  using Data = std::variant<std::monostate, bool, std::int64_t, double, std::string_view>;
  constexpr explicit FieldDefault(Data data) : data_(data) {}
  Data data_;
};

template <class F>
using FieldMember =
    std::variant<std::string F::*, std::optional<std::string> F::*, bool F::*,
                 std::optional<bool> F::*, std::int64_t F::*, double F::*, Value F::*,
                 Value::ListPtr F::*, TokenList F::*, FitOrientation F::*, PageOrientation F::*,
                 LineCap F::*, LineJoin F::*, AnnotationType F::*>;

template <class F>
struct Field {
  std::string_view key;
  FieldMember<F> member;
  Write write = Write::Always;
  FieldDefault readerDefault = {};
};

template <class F>
using FieldTable = std::vector<Field<F>>;

// Where a field is read, for the messages of reading errors.
struct FieldPlace {
  TokenType type;
  std::string_view key;
};

namespace field_io {

void write(JsonMap& map, std::string_view key, Write rule, const std::string& v);
void write(JsonMap& map, std::string_view key, Write rule, const std::optional<std::string>& v);
void write(JsonMap& map, std::string_view key, Write rule, bool v);
void write(JsonMap& map, std::string_view key, Write rule, const std::optional<bool>& v);
void write(JsonMap& map, std::string_view key, Write rule, std::int64_t v);
void write(JsonMap& map, std::string_view key, Write rule, double v);
void write(JsonMap& map, std::string_view key, Write rule, const Value& v);
void write(JsonMap& map, std::string_view key, Write rule, const Value::ListPtr& v);
void write(JsonMap& map, std::string_view key, Write rule, const TokenList& v);

template <typename E>
requires std::is_enum_v<E>
void write(JsonMap& map, std::string_view key, Write, E v) {
  map.set(std::string(key), Value(enumName(v)));
}

void read(std::string& out, const Value& v, const FieldPlace& at);
void read(std::optional<std::string>& out, const Value& v, const FieldPlace& at);
void read(bool& out, const Value& v, const FieldPlace& at);
void read(std::optional<bool>& out, const Value& v, const FieldPlace& at);
void read(std::int64_t& out, const Value& v, const FieldPlace& at);
void read(double& out, const Value& v, const FieldPlace& at);
void read(Value& out, const Value& v, const FieldPlace& at);
void read(Value::ListPtr& out, const Value& v, const FieldPlace& at);
void read(TokenList& out, const Value& v, const FieldPlace& at);

// An enumeration member by its exact name; anything else is an argument error.
template <typename E>
requires std::is_enum_v<E>
void read(E& out, const Value& v, const FieldPlace&) {
  out = enumByName<E>(v.isText() ? std::string_view(v.asText()) : std::string_view(v.describe()));
}

}  // namespace field_io

// The JSON form of a token: "type", then every field of the table in order by its write rule.
template <class F>
JsonMap writeFields(TokenType type, const F& fields, const FieldTable<F>& table) {
  JsonMap map;
  map.set("type", Value(enumName(type)));
  for (const Field<F>& field : table) {
    std::visit([&](auto member) { field_io::write(map, field.key, field.write, fields.*member); },
               field.member);
  }
  return map;
}

// Fills every field of the table from `map`: an absent or null key gives the reader default, a
// value of the wrong kind is a JsonTypeError, an unknown enumeration name a vx::ArgumentError.
template <class F>
void readFields(F& fields, TokenType type, const JsonMap& map, const FieldTable<F>& table) {
  for (const Field<F>& field : table) {
    const Value* given = map.find(field.key);
    const Value value =
        (given != nullptr && !given->isNull()) ? *given : field.readerDefault.toValue();
    const FieldPlace at{type, field.key};
    std::visit([&](auto member) { field_io::read(fields.*member, value, at); }, field.member);
  }
}

}  // namespace pdflib::tokens
