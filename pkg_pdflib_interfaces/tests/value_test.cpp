/*
 * Pins down the kind rules of values, their JSON form and message text, and the ordering rules of
 * the map. The C++ type of a literal decides the stored kind, so 1 and 1.0 are different inputs
 * throughout.
 */
#include "pkg_pdflib_interfaces/value.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "pkg_pdflib_interfaces/value_dump.hpp"

namespace pdflib {
namespace {

TEST(Value, WholeAndRealNumbersStayApart) {
  EXPECT_TRUE(Value(1).isInteger());
  EXPECT_TRUE(Value(1.0).isReal());
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_EQ(Value(1).asNumber(), 1.0);
  EXPECT_EQ(toOrderedJson(Value(1)).dump(), "1");
  EXPECT_EQ(toOrderedJson(Value(1.0)).dump(), "1.0");
  EXPECT_TRUE(fromOrderedJson(nlohmann::ordered_json::parse("12")).isInteger());
  EXPECT_TRUE(fromOrderedJson(nlohmann::ordered_json::parse("12.0")).isReal());
}

TEST(Value, TextLiteralsAreTextsNotFlags) {
  // A string literal decays to a const char pointer, which C++ by itself would rather convert to
  // bool than to std::string.
  EXPECT_TRUE(Value("true").isText());
  EXPECT_TRUE(Value(true).isBool());
  EXPECT_TRUE(Value(nullptr).isNull());
  EXPECT_TRUE(Value(Value::ListPtr()).isNull());
}

TEST(Value, AskingForAnotherKindIsATypeError) {
  // Text is not parsed as a number, even when it reads as one.
  EXPECT_THROW(Value("1").asNumber(), JsonTypeError);
  // asReal does not widen a whole number; asNumber does.
  EXPECT_THROW(Value(1).asReal(), JsonTypeError);
  EXPECT_THROW(Value().asText(), JsonTypeError);
  EXPECT_THROW(Value(2.5).asList(), JsonTypeError);
}

TEST(Value, ListsAreSharedAndFunctionsCompareByIdentity) {
  const Value list = Value::list({1, "a"});
  const Value copy = list;
  // Compares the shared pointers themselves, which shows that the copy holds the same list and not
  // merely an equal one.
  EXPECT_EQ(copy.asList(), list.asList());
  EXPECT_EQ(Value::list({1, "a"}), list);  // equal content
  EXPECT_NE(Value::list({"a", 1}), list);

  auto constant = [](generator::ScriptController&, JsonMap&) { return Value(1.0); };
  const Value f = Value::function(constant);
  const Value g = Value::function(constant);
  EXPECT_EQ(Value(f), f);
  // Both wrap the same lambda, yet each call makes a function object of its own.
  EXPECT_NE(f, g);
}

TEST(Value, DescribesItselfForMessages) {
  EXPECT_EQ(Value(0.1).describe(), "0.1");
  EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).describe(), "inf");
  EXPECT_EQ(Value(-3).describe(), "-3");
  EXPECT_EQ(Value("x").describe(), "x");
  EXPECT_EQ(Value::list().describe(), "a list");
}

TEST(JsonMap, KeepsInsertionOrderAndTellsNullFromAbsent) {
  JsonMap map{{"type", "Page"}, {"width", nullptr}};
  map.set("height", 2);
  map.set("type", "Save");  // replaced in place
  EXPECT_EQ(map.keys(), (std::vector<std::string>{"type", "width", "height"}));
  EXPECT_EQ(*map.find("type"), Value("Save"));
  // A key that holds null is found, whereas a missing key gives a null pointer.
  ASSERT_NE(map.find("width"), nullptr);
  EXPECT_TRUE(map.find("width")->isNull());
  EXPECT_EQ(map.find("depth"), nullptr);
  EXPECT_EQ(toOrderedJson(map).dump(), R"({"type":"Save","width":null,"height":2})");

  JsonMap reordered{{"width", nullptr}, {"type", "Save"}, {"height", 2}};
  // Same pairs, but "width" comes before "type", which is enough to make the maps differ.
  EXPECT_NE(map, reordered);
}

}  // namespace
}  // namespace pdflib
