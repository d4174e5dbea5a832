#include <gtest/gtest.h>

#include <string>

#include "data_token_factory.hpp"
#include "json_fixture.hpp"

namespace pdflib::tokens {
namespace {

const Value kFunction =
    Value::function([](generator::ScriptController&, JsonMap&) { return Value(1.0); });

// A value of the field's kind that differs from every default.
template <class F>
Value sampleFor(std::string F::*, std::string_view key) {
  return Value("set " + std::string(key));
}
template <class F>
Value sampleFor(std::optional<std::string> F::*, std::string_view) {
  return Value("a remark");
}
template <class F>
Value sampleFor(bool F::*, std::string_view) {
  return Value(true);
}
template <class F>
Value sampleFor(std::optional<bool> F::*, std::string_view) {
  return Value(true);
}
template <class F>
Value sampleFor(std::int64_t F::*, std::string_view) {
  return Value(7);
}
template <class F>
Value sampleFor(double F::*, std::string_view) {
  return Value(2.5);
}
template <class F>
Value sampleFor(Value F::*, std::string_view) {
  return kFunction;
}
template <class F>
Value sampleFor(Value::ListPtr F::*, std::string_view) {
  return Value::list({Value(1.5), Value("x + 1"), kFunction});
}
template <class F>
Value sampleFor(TokenList F::*, std::string_view) {
  return Value::list({Value(std::make_shared<JsonMap>(
      JsonMap{{"type", "CDATA"}, {"text", "child"}, {"children", Value::list()}}))});
}
template <class F, typename E>
requires std::is_enum_v<E> Value sampleFor(E F::*, std::string_view) {
  return Value(enumName(enumByIndex<E>(static_cast<std::int64_t>(enumCount<E>()) - 1)));
}

// Every kind with every field set reads and writes back the same map: same keys in the same
// order, same values, functions and lists the very objects that were read.
TEST(RoundTrip, EveryFieldOfEveryKindSurvivesReadingAndWriting) {
  testing::DataTokenFactory factory;
  for (std::size_t i = 0; i < kTokenTypeCount; ++i) {
    const auto type = static_cast<TokenType>(i);
    SCOPED_TRACE(tokenTypeText(type));
    testing::withTokenClass(type, [&]<typename X>() {
      using F = typename X::Fields;
      JsonMap input{{"type", Value(enumName(type))}};
      for (const Field<F>& field : F::table()) {
        input.set(
            std::string(field.key),
            std::visit([&](auto member) { return sampleFor<F>(member, field.key); }, field.member));
      }
      const TokenPtr token = factory.read(input);
      const JsonMap written = token->toJson();
      EXPECT_EQ(written, input) << testing::dump(written) << "\n" << testing::dump(input);
      for (const auto& [key, value] : written) {
        if (value.isList() && key != "children") {
          EXPECT_EQ(value.asList(), input.find(key)->asList()) << key << " was copied";
        }
      }
    });
  }
}

// Writing then reading gives back a token that writes the same map (here for values of every
// scriptable kind, not just functions).
TEST(RoundTrip, ScriptableValuesKeepTheirKind) {
  testing::DataTokenFactory factory;
  const Rectangle rectangle(
      {.llx = Value(3), .lly = Value("page.height - 10"), .urx = kFunction, .ury = Value(2.0)});
  const JsonMap written = rectangle.toJson();
  EXPECT_EQ(testing::dump(written),
            testing::normalised(R"({"type":"Rectangle","llx":3,"lly":"page.height - 10",
                                    "urx":"<function>","ury":2.0,"clip":false,"children":[]})"));
  EXPECT_EQ(factory.read(written)->toJson(), written);
  EXPECT_EQ(written.find("urx")->asFunction(), kFunction.asFunction());
}

}  // namespace
}  // namespace pdflib::tokens
