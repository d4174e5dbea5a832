/*
 * Runs the expression parser and evaluator over a table of cases in a text file, one per line,
 * with the expected result after " => ". The word syntax there means that parsing must throw, and
 * error that parsing succeeds but evaluation throws. Other results are compared as numbers or as
 * text, depending on how the expectation is written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/generator/variables/expression.hpp>
#include <string>

namespace {

using pdflib::JsonMap;
using pdflib::Value;
using pdflib::generator::Expression;

std::string resultText(const Value& v) {
  if (v.isNull()) return "null";
  if (v.isBool()) return v.asBool() ? "true" : "false";
  std::string text = std::to_string(v.asNumber());
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

TEST(PlayerExpressionTest, GoldenCases) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "run through ctest";
  std::ifstream cases(std::string(source) + "/pkg_pdflib/tests/data/expression.cases");
  ASSERT_TRUE(cases.good());
  const JsonMap variables{{"a", 2}, {"b", 3.0}, {"w", 595.0}, {"points_per_mm", 2.834645669291339}};
  int count = 0;
  for (std::string line; std::getline(cases, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    const auto arrow = line.find(" => ");
    ASSERT_NE(arrow, std::string::npos) << line;
    const std::string text = line.substr(0, arrow);
    const std::string expected = line.substr(arrow + 4);
    ++count;
    if (expected == "syntax") {
      EXPECT_THROW(Expression::parse(text), vx::FormatException) << text;
      continue;
    }
    const Expression expression = Expression::parse(text);
    if (expected == "error") {
      EXPECT_THROW(expression.evaluate(variables), vx::Exception) << text;
      continue;
    }
    const Value result = expression.evaluate(variables);
    // An expectation with a decimal point is compared as a double, since the text form would cut a
    // result such as 0.3333333333 after six decimals.
    if (expected.find('.') != std::string::npos && result.isNumber()) {
      EXPECT_DOUBLE_EQ(result.asNumber(), std::stod(expected)) << text;
    } else {
      EXPECT_EQ(resultText(result), expected) << text;
    }
  }
  // A table without a single case would otherwise pass unnoticed.
  EXPECT_GT(count, 0);
}

}  // namespace
