#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pkg_pdflib_interfaces/value.hpp"

namespace pdflib::generator {

// An arithmetic expression over named values: numbers, variables, ( ), unary - + ! ~, binary
// * / % ~/ + - << >> < <= > >= == != & ^ | && || ??, and c ? a : b.
class Expression {
 public:
  class Node;

  // Throws vx::FormatException when the text is not one expression.
  static Expression parse(std::string_view text);

  // The value over `variables`: a number, a flag, or null (a variable that is absent). Throws
  // vx::Exception when the evaluation fails (arithmetic on null, a whole division by zero).
  Value evaluate(const JsonMap& variables) const;

 private:
  explicit Expression(std::shared_ptr<const Node> root) : root_(std::move(root)) {}
  std::shared_ptr<const Node> root_;
};

}  // namespace pdflib::generator
