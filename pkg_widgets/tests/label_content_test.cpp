/*
 * Tests the widgets' rules that need no window: static functions for label layout, text clean-up,
 * JSON wrapping and button visibility, and the translated texts chosen by locale. Each check
 * passes a value in and compares the result, so no toolkit is started and the tests share no
 * state.
 */
#include <gtest/gtest.h>

#include "pkg_core/not_implemented_exception.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_widgets/pkg_widgets_text.hpp"
#include "pkg_widgets/vx_filled_button.hpp"
#include "pkg_widgets/vx_label_content.hpp"

using VXLabelContent::Layout;

TEST(VXLabelContentTest, ViewTypePositionsChooseTheLayout) {
  EXPECT_EQ(VXLabelContent::layoutOf(ViewType::form), Layout::form);
  EXPECT_EQ(VXLabelContent::layoutOf(2), Layout::tile);
  EXPECT_EQ(VXLabelContent::layoutOf(5), Layout::tile);
  EXPECT_EQ(VXLabelContent::layoutOf(4), Layout::table);
  EXPECT_EQ(VXLabelContent::layoutOf(6), Layout::table);
  EXPECT_EQ(VXLabelContent::layoutOf(9), Layout::table);
  // These positions have no layout and must throw. The exception carries no message, so the
  // position is added to the failure text for whoever reads the log.
  for (int position : {1, 3}) {
    try {
      VXLabelContent::layoutOf(position);
      ADD_FAILURE() << position;
    } catch (const NotImplementedException& e) {
      EXPECT_FALSE(e.message().has_value());
    }
  }
}

TEST(VXLabelContentTest, TransformedText) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"json gets blanks after colon and comma", R"({"a":1,"b":"x"})", R"({"a": 1, "b": "x"})"},
      {"comma before a quote", R"({"a":[1,"y"]})", R"({"a": [1, "y"]})"},
      {"two hyphens become a soft hyphen", "drop--shipping", "drop\u00ADshipping"},
      {"a lone double hyphen stays", "--", "--"},
      {"plain text unchanged", "Route 7", "Route 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VXLabelContent::transformedText(c.text), c.expected);
  }
  // 70 characters of JSON (no blanks to add) are cut to 64 and "...".
  const std::string longJson = "{\"k\":\"" + std::string(62, 'v') + "\"}";
  ASSERT_EQ(longJson.size(), 70u);
  // The cut comes after the blank is added: the opening {"k": " now takes 7 characters, so 57 of
  // the 62 v's fit within 64, and the three dots come on top of that.
  const std::string expected = "{\"k\": \"" + std::string(57, 'v') + "...";
  EXPECT_EQ(VXLabelContent::transformedText(longJson), expected);
  // This is 6 + 55 + 2 = 63 characters as written. The blank after the colon makes it 64, which is
  // exactly the limit and therefore not cut.
  const std::string exactly64 = "{\"k\":\"" + std::string(55, 'v') + "\"}";
  EXPECT_EQ(VXLabelContent::transformedText(exactly64).size(), 64u) << "short enough: whole";
}

TEST(VXLabelContentTest, JsonObjectOfListsAndNonObjects) {
  // The result is an object in each case: a list is wrapped under "array", an object passes
  // unchanged, and text that does not parse is kept under "error" instead of throwing.
  EXPECT_EQ(VXLabelContent::jsonObject("[1,2]").dump(), R"({"array":[1,2]})");
  EXPECT_EQ(VXLabelContent::jsonObject(R"({"a":1})").dump(), R"({"a":1})");
  EXPECT_EQ(VXLabelContent::jsonObject("{oops}").dump(), R"({"error":"{oops}"})");
}

TEST(VXFilledButtonRulesTest, IconAndTooltipRules) {
  // An unset choice counts as true; only an explicit false hides the icon of a button with a
  // caption.
  EXPECT_TRUE(VXFilledButton::iconShown("GO", std::nullopt));
  EXPECT_TRUE(VXFilledButton::iconShown("GO", true));
  EXPECT_FALSE(VXFilledButton::iconShown("GO", false));
  EXPECT_TRUE(VXFilledButton::iconShown("", false));

  // A tooltip needs a function that supplies its text, and that text must differ from the caption,
  // since repeating the caption tells the user nothing new.
  EXPECT_FALSE(VXFilledButton::tooltipShown(nullptr, "start"));
  EXPECT_FALSE(VXFilledButton::tooltipShown([] { return std::string("start"); }, "start"));
  EXPECT_TRUE(VXFilledButton::tooltipShown([] { return std::string("Start"); }, "start"))
      << "case-sensitive";
  EXPECT_TRUE(VXFilledButton::tooltipShown([] { return std::string("Go"); }, ""));
}

TEST(PkgWidgetsTextTest, LanguagesAndUnsupportedLocales) {
  PkgWidgetsTextDelegate delegate;
  EXPECT_TRUE(delegate.isSupported("nl_NL"));
  EXPECT_TRUE(delegate.isSupported("nl_BE"));
  EXPECT_TRUE(delegate.isSupported("en_US"));
  EXPECT_FALSE(delegate.isSupported("de_DE"));
  EXPECT_FALSE(delegate.shouldReload(delegate));
  EXPECT_EQ(delegate.load("nl_BE")->clear(), "Wissen");
  EXPECT_EQ(delegate.load("en_US")->clear(), "Clear");
  EXPECT_EQ(delegate.load("nl_NL")->aboutTitle("KOVA - pakbonnen"), "Over KOVA - pakbonnen");
  EXPECT_EQ(delegate.load("en")->versionInfoFailed(), "Could not fetch version info");
  try {
    lookupPkgWidgetsText("de_DE");
    ADD_FAILURE();
  } catch (const vx::Exception& e) {
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the message and leaves the rest free.
    EXPECT_EQ(std::string(e.what()).rfind(
                  "PkgWidgetsText.delegate failed to load unsupported locale \"de_DE\". ", 0),
              0u);
  }
}
