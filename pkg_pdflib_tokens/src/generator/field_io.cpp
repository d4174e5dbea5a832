/*
 * Moves single token fields between their C++ types and JSON Values. Overload resolution on the
 * field's type picks the matching write or read. Writers consult the Write rule only for types
 * that can be empty; readers check the kind first and throw JsonTypeError on a mismatch, leaving
 * the target unchanged. Child lists go through IToken, which converts whole tokens.
 */
#include <cmath>

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib_tokens/field_table.hpp"

namespace pdflib::tokens {

Value FieldDefault::toValue() const {
  return std::visit(
      [](auto v) -> Value {
        // The compile-time branch keeps Value(v) from being instantiated for monostate, which
        // stands for a null default.
        if constexpr (std::is_same_v<decltype(v), std::monostate>) {
          return Value();
        } else {
          return Value(v);
        }
      },
      data_);
}

namespace field_io {

namespace {

// Marked noreturn, so a reader can go straight on to the conversion after its guard.
[[noreturn]] void typeError(const FieldPlace& at, std::string_view expected, const Value& v) {
  throw JsonTypeError(tokenTypeText(at.type) + ": \"" + std::string(at.key) + "\" must be " +
                      std::string(expected) + ", not " + std::string(Value::kindName(v.kind())));
}

}  // namespace

// A plain text has no null state, so the rule is ignored and an empty text is still written.
void write(JsonMap& map, std::string_view key, Write, const std::string& v) {
  map.set(std::string(key), Value(v));
}

void write(JsonMap& map, std::string_view key, Write rule, const std::optional<std::string>& v) {
  if (v) {
    map.set(std::string(key), Value(*v));
  } else if (rule == Write::Always) {
    map.set(std::string(key), Value());
  }
}

void write(JsonMap& map, std::string_view key, Write, bool v) {
  map.set(std::string(key), Value(v));
}

void write(JsonMap& map, std::string_view key, Write rule, const std::optional<bool>& v) {
  if (v) {
    map.set(std::string(key), Value(*v));
  } else if (rule == Write::Always) {
    map.set(std::string(key), Value());
  }
}

void write(JsonMap& map, std::string_view key, Write, std::int64_t v) {
  map.set(std::string(key), Value(v));
}

void write(JsonMap& map, std::string_view key, Write, double v) {
  map.set(std::string(key), Value(v));
}

void write(JsonMap& map, std::string_view key, Write rule, const Value& v) {
  if (rule == Write::Always || !v.isNull()) map.set(std::string(key), v);
}

// Tests the pointer, not the length: an empty list that exists is written under either rule.
void write(JsonMap& map, std::string_view key, Write rule, const Value::ListPtr& v) {
  if (rule == Write::Always || v) map.set(std::string(key), Value(v));
}

void write(JsonMap& map, std::string_view key, Write, const TokenList& v) {
  map.set(std::string(key), Value(IToken::childrenToJson(v)));
}

void read(std::string& out, const Value& v, const FieldPlace& at) {
  if (!v.isText()) typeError(at, "a text", v);
  out = v.asText();
}

void read(std::optional<std::string>& out, const Value& v, const FieldPlace& at) {
  if (v.isNull()) {
    out.reset();
    return;
  }
  if (!v.isText()) typeError(at, "a text", v);
  out = v.asText();
}

void read(bool& out, const Value& v, const FieldPlace& at) {
  if (!v.isBool()) typeError(at, "a flag", v);
  out = v.asBool();
}

void read(std::optional<bool>& out, const Value& v, const FieldPlace& at) {
  if (v.isNull()) {
    out.reset();
    return;
  }
  if (!v.isBool()) typeError(at, "a flag", v);
  out = v.asBool();
}

// Integers are taken as they are; reals lose their fraction, so 2.9 gives 2 and -2.9 gives -2.
void read(std::int64_t& out, const Value& v, const FieldPlace& at) {
  if (v.isInteger()) {
    out = v.asInteger();
    return;
  }
  if (!v.isReal()) typeError(at, "a number", v);
  // Truncation toward zero; a real without a whole-number value in range is no integer at all.
  const double whole = std::trunc(v.asReal());
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // The bounds differ because -2^63 fits in int64_t and 2^63 does not. NaN passes both
  // comparisons, so isfinite must catch it. Without this test the cast below would be undefined
  // behaviour.
  if (!std::isfinite(whole) || whole < -kLimit || whole >= kLimit) {
    throw JsonTypeError(tokenTypeText(at.type) + ": \"" + std::string(at.key) +
                        "\" must be a number with a whole-number value, not " + v.describe());
  }
  out = static_cast<std::int64_t>(whole);
}

void read(double& out, const Value& v, const FieldPlace& at) {
  if (!v.isNumber()) typeError(at, "a number", v);
  out = v.asNumber();
}

// No kind is refused, null included, so the place is not needed for a message.
void read(Value& out, const Value& v, const FieldPlace&) { out = v; }

void read(Value::ListPtr& out, const Value& v, const FieldPlace& at) {
  if (v.isNull()) {
    out.reset();
    return;
  }
  if (!v.isList()) typeError(at, "a list", v);
  out = v.asList();
}

// Null means no children and empties the list.
void read(TokenList& out, const Value& v, const FieldPlace& at) {
  if (v.isNull()) {
    out.clear();
    return;
  }
  if (!v.isList()) typeError(at, "a list", v);
  out = IToken::childrenFromJson(*v.asList());
}

}  // namespace field_io
}  // namespace pdflib::tokens
