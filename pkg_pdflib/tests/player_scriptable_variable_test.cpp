/*
 * Checks how values from a script become numbers and option texts. A value goes to getDouble() or
 * getOptions() of a ScriptableVariable tied to a controller. Plain numbers and number texts are
 * converted directly, while expressions and functions are evaluated against a context of page
 * size, units and font entries. The fixture's recording library supplies scripted answers and
 * shows which library calls an evaluation caused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pkg_pdflib/generator/variables/scriptable_variable.hpp>

#include "player_test_support.hpp"

using namespace pdflibtest;
using pdflib::JsonMap;
using pdflib::Value;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class ScriptableVariableTest : public testing::Test {
 protected:
  ScriptableVariableTest()
      : c(f.controller(std::make_shared<tok::Pdflib>(pdflib::TokenList{}, 10))) {}
  // Each call gives a new variable with an empty map, so tests that inspect getContext() must keep
  // one variable for both steps.
  gen::ScriptableVariable variable() { return gen::ScriptableVariable(JsonMap{}, *c); }

  // f must stay declared before c, because members are initialised in this order and c is made by
  // f.controller().
  PlayerFixture f;
  std::shared_ptr<gen::ScriptController> c;
};

TEST_F(ScriptableVariableTest, NumbersAndNumberTextsNeedNoContext) {
  // Results are rounded to six decimals: 1.23456789 gives 1.234568. EXPECT_DOUBLE_EQ treats -0.0
  // and 0.0 as equal, so the last case does not check the sign.
  const std::pair<Value, double> cases[] = {{Value(), 0.0},
                                            {Value(""), 0.0},
                                            {Value("12.5"), 12.5},
                                            {Value("  12.5 "), 12.5},
                                            {Value(5), 5.0},
                                            {Value(true), 0.0},
                                            {Value(1.23456789), 1.234568},
                                            {Value("-0.0000004"), -0.0}};
  for (const auto& [value, expected] : cases) {
    EXPECT_DOUBLE_EQ(variable().getDouble(value), expected) << value.describe();
  }
  EXPECT_THAT(f.fake.calls(), testing::IsEmpty());
}

TEST_F(ScriptableVariableTest, ExpressionsSeeThePageAndTheUnits) {
  c->dictData.mediaBox = pdflib::MediaBox(0, 0, 595, 842);
  auto v = variable();
  EXPECT_DOUBLE_EQ(v.getDouble(Value("page_width / 2")), 297.5);
  // 10 * 72 / 25.4 = 28.34645669..., rounded to 28.346457.
  EXPECT_DOUBLE_EQ(v.getDouble(Value("10 * points_per_mm")), 28.346457);
  EXPECT_THAT(v.getContext().keys(),
              ElementsAre("point", "points_per_mm", "page_width", "page_height"));
}

TEST_F(ScriptableVariableTest, FailuresGiveZeroOrRaiseAfterOneRetry) {
  LogCapture log;
  EXPECT_DOUBLE_EQ(variable().getDouble(Value("missing + 1")), 0.0);
  EXPECT_THAT(log.linesOf("ScriptableVariable"),
              testing::Contains(HasSubstr("Expression: missing + 1 = null")));
  EXPECT_THROW(variable().getDouble(Value("1 +")), vx::FormatException);
  // A boolean computed by an expression raises, whereas the plain Value(true) above counts as 0.
  EXPECT_THROW(variable().getDouble(Value("1 < 2")), pdflib::JsonTypeError);
  EXPECT_THROW(variable().getDouble(Value("1 / 0")), vx::Exception);
}

TEST_F(ScriptableVariableTest, FunctionsAndOptionLists) {
  const auto text7 = Value::function([](gen::ScriptController&, JsonMap&) { return Value("7"); });
  const auto flag = Value::function([](gen::ScriptController&, JsonMap&) { return Value(true); });
  // No media box is set here, so page_width is present but 0 and the result is 0 + 0.5.
  const auto pageWidth = Value::function([](gen::ScriptController&, JsonMap& context) {
    return Value(context.find("page_width")->asNumber() + 0.5);
  });
  EXPECT_DOUBLE_EQ(variable().getDouble(text7), 7.0);
  EXPECT_DOUBLE_EQ(variable().getDouble(flag), 0.0);
  EXPECT_DOUBLE_EQ(variable().getDouble(pageWidth), 0.5);
  // Text is trimmed and its runs of blanks collapsed; a function's text, below, is kept as
  // returned.
  EXPECT_EQ(variable().getOptions(Value("  a=1    b=2 ")), "a=1 b=2");
  EXPECT_EQ(variable().getOptions(Value()), "");
  EXPECT_EQ(variable().getOptions(
                Value::function([](gen::ScriptController&, JsonMap&) { return Value(" x=1 "); })),
            " x=1 ");
  EXPECT_THROW(variable().getOptions(Value(3)), pdflib::JsonTypeError);
  EXPECT_THROW(variable().getOptions(flag), pdflib::JsonTypeError);
}

TEST_F(ScriptableVariableTest, FontEntriesAreAskedOfPdflib) {
  c->dictData.fontHandles.set("Arial", 3);
  f.fake.answer("PDF_info_font(h, 3, \"ascender\", \"\")", "0.9");
  // Text properties take two steps: the number 12 answered here is then looked up with
  // PDF_get_string. The -1 for familyname leaves that entry out of the context.
  f.fake.answer("PDF_info_font(h, 3, \"fontname\", \"api\")", "12");
  f.fake.answer("PDF_get_string(h, 12, \"\")", "Arial");
  f.fake.answer("PDF_info_font(h, 3, \"familyname\", \"\")", "-1");
  auto v = variable();
  EXPECT_DOUBLE_EQ(v.getDouble(Value("font_Arial_ascender * 10")), 9.0);
  const JsonMap& context = v.getContext();
  EXPECT_EQ(*context.find("font_Arial_handle"), Value(3));
  EXPECT_EQ(*context.find("font_Arial_fontname_api"), Value("Arial"));
  EXPECT_FALSE(context.contains("font_Arial_familyname"));
  // The total covers both getDouble() and getContext().
  EXPECT_EQ(f.fake.calls("PDF_info_font").size(), 27u);
}

}  // namespace
