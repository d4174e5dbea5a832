/*
 * Reads JSON maps into tokens and checks which values are refused and with what text, which are
 * converted, and what happens to unknown keys. The two refusal tests run their rows through the
 * same kind of loop, where a read that returns normally counts as a failure. Accepted rows go from
 * map to token and back to a map, so the expected value is the written form, which can differ from
 * the input. A test's rows share one factory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data_token_factory.hpp"
#include "json_fixture.hpp"

namespace pdflib::tokens {
namespace {

using testing::mapOf;

// `message` must not be null, since the loops read its first character to decide whether to
// compare the text.
struct Refused {
  const char* name;
  JsonMap map;
  const char* message;  // empty: only the kind of error is checked
};

// JSON has no literal for NaN or infinity, so such a value is put into the map after parsing.
JsonMap with(const char* json, const char* key, Value value) {
  JsonMap map = mapOf(json);
  map.set(key, std::move(value));
  return map;
}

// A value of the wrong kind fails the reading with a type error naming the token and the key.
TEST(ReadingErrors, WrongKindsAreTypeErrors) {
  // A missing "text" is reported like an explicit null. The last two rows test the upper bound:
  // 2^63 is one more than the largest 64-bit signed integer but exact as a double, so a range
  // check that lets its limit through would accept it, while 1e19 lies well above.
  const std::vector<Refused> cases = {
      {"flag given the text true", mapOf(R"({"type":"Pdflib","logging":"true"})"),
       "TokenType.Pdflib: \"logging\" must be a flag, not a text"},
      {"text given a number", mapOf(R"({"type":"Makespotcolor","c":0.5})"),
       "TokenType.Makespotcolor: \"c\" must be a text, not a real number"},
      {"text given a flag", mapOf(R"({"type":"Border","borderColor":false})"), ""},
      {"text of a polygon given a list", mapOf(R"({"type":"Polygon","points":[1,2]})"), ""},
      {"real given a text", mapOf(R"({"type":"Textframe","indentLeft":"5"})"),
       "TokenType.Textframe: \"indentLeft\" must be a number, not a text"},
      {"integer given a text", mapOf(R"({"type":"Pdf","page":"3"})"), ""},
      {"optional flag given a text", mapOf(R"({"type":"Textframe","dumpVariables":"yes"})"), ""},
      {"comment given a number", mapOf(R"({"type":"Save","comment":1})"), ""},
      {"children given a map", mapOf(R"({"type":"Save","children":{}})"),
       "TokenType.Save: \"children\" must be a list, not a map"},
      {"shape points given a text", mapOf(R"({"type":"Shape","points":"1 2"})"), ""},
      {"cdata without text", mapOf(R"({"type":"CDATA"})"),
       "TokenType.CDATA: \"text\" must be a text, not null"},
      {"cdata with null text", mapOf(R"({"type":"CDATA","text":null})"), ""},
      {"cdata with a number", mapOf(R"({"type":"CDATA","text":12})"), ""},
      {"integer given not-a-number",
       with(R"({"type":"Page"})", "masterpage", std::numeric_limits<double>::quiet_NaN()), ""},
      {"integer given infinity",
       with(R"({"type":"Pdf"})", "page", -std::numeric_limits<double>::infinity()),
       "TokenType.Pdf: \"page\" must be a number with a whole-number value, not -inf"},
      {"integer beyond 64 bits", with(R"({"type":"Pdfblock"})", "row", 1e19), ""},
      {"integer at 2^63", with(R"({"type":"Pdfblock"})", "row", 9223372036854775808.0), ""},
  };
  testing::DataTokenFactory factory;
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Only the expected error type is caught. Any other exception leaves the loop, which fails
      // the test and skips the remaining rows.
      factory.read(c.map);
      // Non-fatal, so later rows still run.
      ADD_FAILURE() << "read without error";
    } catch (const JsonTypeError& e) {
      if (*c.message) {
        // Converting one side to std::string makes this compare characters; two char pointers
        // would be compared by address.
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    }
  }
}

// Enumerations are read by exact member name; anything else is an argument error that lists the
// accepted names.
TEST(ReadingErrors, UnknownEnumerationNamesAreArgumentErrors) {
  // The number 1 is no type error here: it is turned into the text `1` and refused as an unknown
  // name.
  const std::vector<Refused> cases = {
      {"cap in another case", mapOf(R"({"type":"Stroke","linecap":"Round"})"),
       "`Round` is not one of the supported values: butt, round, projecting"},
      {"join of another system", mapOf(R"({"type":"Stroke","linejoin":"square"})"),
       "`square` is not one of the supported values: miter, round, bevel"},
      {"annotation type in lower case", mapOf(R"({"type":"Annotation","annotationType":"popup"})"),
       ""},
      {"orientation with a capital", mapOf(R"({"type":"Mergepdf","orientation":"Portrait"})"),
       "`Portrait` is not one of the supported values: portrait, landscape, unknown"},
      {"block orientation as a number", mapOf(R"({"type":"Textblock","orientate":1})"),
       "`1` is not one of the supported values: north, east, south, west, undefined"},
      {"block orientation capitalised", mapOf(R"({"type":"Pdfblock","orientate":"East"})"), ""},
  };
  testing::DataTokenFactory factory;
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      factory.read(c.map);
      ADD_FAILURE() << "read without error";
    } catch (const vx::ArgumentError& e) {
      if (*c.message) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    }
  }
}

struct Accepted {
  const char* input;
  const char* key;
  Value expected;
};

// Whole-number fields cut any number toward zero; real fields take whole numbers as reals;
// enumeration names select their member.
TEST(ReadingErrors, NumbersAndNamesThatAreAccepted) {
  // The negative row separates cutting from rounding down: -2.5 gives -2, where a floor would give
  // -3. A null weight is not refused but comes back as 1.0.
  const std::vector<Accepted> cases = {
      {R"({"type":"Page","masterpage":2.9})", "masterpage", Value(2)},
      {R"({"type":"Mergepdf","page":-2.5})", "page", Value(-2)},
      {R"({"type":"Pdf","page":3.0})", "page", Value(3)},
      {R"({"type":"Templatepdf","page":2.9})", "page", Value(2)},
      {R"({"type":"Pdflib","gridsize":12})", "gridsize", Value(12.0)},
      {R"({"type":"Makespotcolor","alpha":0})", "alpha", Value(0.0)},
      {R"({"type":"Fill","alpha":1})", "alpha", Value(1.0)},
      {R"({"type":"Textframe","indentLeft":5})", "indentLeft", Value(5.0)},
      {R"({"type":"Stroke","linecap":"projecting"})", "linecap", Value("projecting")},
      {R"({"type":"Stroke","weight":null})", "weight", Value(1.0)},
      {R"({"type":"Annotation","annotationType":"Popup"})", "annotationType", Value("Popup")},
      {R"({"type":"Textblock","orientate":"east"})", "orientate", Value("east")},
      {R"({"type":"Pdfblock","row":2,"column":3})", "column", Value(3)},
      {R"({"type":"Textframe","dumpVariables":true})", "dumpVariables", Value(true)},
      {R"({"type":"Makespotcolor","c":"0.5"})", "c", Value("0.5")},
  };
  testing::DataTokenFactory factory;
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.input);
    const JsonMap written = factory.read(mapOf(c.input))->toJson();
    // Fatal, because the next line dereferences the result; a missing key therefore ends the whole
    // test.
    ASSERT_NE(written.find(c.key), nullptr);
    EXPECT_EQ(*written.find(c.key), c.expected) << written.find(c.key)->describe();
  }
}

TEST(ReadingErrors, UnknownKeysAreIgnored) {
  testing::DataTokenFactory factory;
  // "colour" is dropped without an error, while "children" is written as an empty list although
  // the input had none.
  EXPECT_EQ(factory.read(mapOf(R"({"type":"Save","colour":"red"})"))->toJson(),
            mapOf(R"({"type":"Save","children":[]})"));
}

}  // namespace
}  // namespace pdflib::tokens
