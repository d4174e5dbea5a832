/*
 * Parses a text expression into a tree and evaluates that tree against a map of variables. The
 * Parser descends from the conditional through the binary levels of kLevels to unary operators and
 * operands, so tighter operators end up deeper in the tree. evaluateNode then walks the tree
 * recursively, with numberOf, wholeOf and flagOf checking the operand kinds. Syntax errors appear
 * in parse; wrong kinds and bad divisors or shift counts appear only in evaluate.
 */
#include "pkg_pdflib/generator/variables/expression.hpp"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pkg_core/vx_exception.hpp"

namespace pdflib::generator {

// One node of the syntax tree: a literal, a variable, or an operator over its operands.
class Expression::Node {
 public:
  enum class Kind { Number, Variable, Unary, Binary, Conditional };
  Kind kind;
  // Read only for Kind::Number; the other kinds use `text` and `operands`.
  double number = 0;
  std::string text;  // the variable's name or the operator
  std::vector<std::shared_ptr<const Node>> operands;
};

namespace {

using NodePtr = std::shared_ptr<const Expression::Node>;
using Node = Expression::Node;

// Binary operators by precedence level, loosest first ("??" binds looser than "||").
const std::vector<std::vector<std::string>> kLevels = {
    {"??"}, {"||"}, {"&&"},       {"==", "!="}, {"<=", ">=", "<", ">"}, {"|"},
    {"^"},  {"&"},  {"<<", ">>"}, {"+", "-"},   {"*", "/", "%", "~/"}};

// Holds a view of the text, which must outlive the parser. The nodes own their strings, so the
// finished tree does not depend on it.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  NodePtr parseAll() {
    NodePtr root = conditional();
    skipSpace();
    // Catches what the grammar left over: "1 2" parses 1 and then fails on the 2.
    if (pos_ != text_.size()) fail("unexpected '" + std::string(text_.substr(pos_)) + "'");
    return root;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw vx::FormatException("Cannot parse expression '" + std::string(text_) + "': " + what);
  }
  void skipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // Consumes `op` if it comes next. On a mismatch only leading blanks are skipped, so the caller
  // can try another operator from the same place.
  bool accept(std::string_view op) {
    skipSpace();
    if (text_.substr(pos_, op.size()) != op) return false;
    // "|" must not take the first half of "||", "&" of "&&", "<" of "<<" or "<=", and so on.
    const std::string_view rest = text_.substr(pos_ + op.size());
    // Tighter levels look at the text first. In "a || b" the "|" level comes before the "||"
    // level, and without this check it would take one bar and then fail to find an operand.
    if (op.size() == 1 && !rest.empty()) {
      const char next = rest.front();
      if ((op == "|" && next == '|') || (op == "&" && next == '&') ||
          ((op == "<" || op == ">") && (next == op[0] || next == '=')) ||
          ((op == "!" || op == "=") && next == '=') || (op == "?" && next == '?') ||
          (op == "~" && next == '/')) {
        return false;
      }
    }
    pos_ += op.size();
    return true;
  }
  static NodePtr make(Node::Kind kind, std::string text, std::vector<NodePtr> operands) {
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->text = std::move(text);
    node->operands = std::move(operands);
    return node;
  }

  NodePtr conditional() {
    NodePtr condition = binary(0);
    if (!accept("?")) return condition;
    // Both branches parse a full conditional, so "a ? b : c ? d : e" groups as a ? b : (c ? d :
    // e).
    NodePtr then = conditional();
    if (!accept(":")) fail("':' expected");
    NodePtr otherwise = conditional();
    return make(Node::Kind::Conditional, "?:", {condition, then, otherwise});
  }

  // Parses one level with left grouping. The right operand comes from the next tighter level, so
  // "10 - 4 - 3" becomes (10 - 4) - 3 = 3; using the same level there would give 10 - (4 - 3) = 9.
  NodePtr binary(std::size_t level) {
    if (level == kLevels.size()) return unary();
    NodePtr left = binary(level + 1);
    while (true) {
      bool matched = false;
      for (const std::string& op : kLevels[level]) {
        if (accept(op)) {
          left = make(Node::Kind::Binary, op, {left, binary(level + 1)});
          matched = true;
          break;
        }
      }
      if (!matched) return left;
    }
  }

  NodePtr unary() {
    for (const char* op : {"-", "+", "!", "~"}) {
      // Recursion allows stacked signs, such as "!!a". Since this sits below the binary levels,
      // "-a * b" negates a first.
      if (accept(op)) return make(Node::Kind::Unary, op, {unary()});
    }
    return primary();
  }

  NodePtr primary() {
    skipSpace();
    if (pos_ >= text_.size()) fail("operand expected at the end");
    const char c = text_[pos_];
    if (c == '(') {
      ++pos_;
      NodePtr inner = conditional();
      if (!accept(")")) fail("')' expected");
      return inner;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      // strtod needs a terminated string, which a view does not promise, hence the copy. It also
      // decides how far the number reaches: "1e3" is taken whole, while a lone "." consumes
      // nothing and fails.
      const std::string rest(text_.substr(pos_));
      char* end = nullptr;
      const double value = std::strtod(rest.c_str(), &end);
      if (end == rest.c_str()) fail("number expected");
      pos_ += static_cast<std::size_t>(end - rest.c_str());
      auto node = std::make_shared<Node>();
      node->kind = Node::Kind::Number;
      node->number = value;
      return node;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                     text_[pos_] == '_' || text_[pos_] == '$')) {
        ++pos_;
      }
      // There are no keyword literals: a word such as true is also looked up as a variable.
      return make(Node::Kind::Variable, std::string(text_.substr(start, pos_ - start)), {});
    }
    fail("unexpected '" + std::string(1, c) + "'");
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

double numberOf(const Value& v, const std::string& op) {
  if (v.isNumber()) return v.asNumber();
  throw vx::ArgumentError("Operator " + op + " cannot take " +
                          std::string(Value::kindName(v.kind())));
}

// Bitwise and shift operators work on integers, so 3.5 is refused instead of being cut to 3. NaN
// is refused too, as it never equals itself.
std::int64_t wholeOf(const Value& v, const std::string& op) {
  const double d = numberOf(v, op);
  if (d != std::trunc(d)) throw vx::ArgumentError("Operator " + op + " needs whole numbers");
  return static_cast<std::int64_t>(d);
}

// Numbers do not count as flags: "1 && a" throws.
bool flagOf(const Value& v, const std::string& op) {
  if (v.isBool()) return v.asBool();
  throw vx::ArgumentError("Operator " + op + " cannot take " +
                          std::string(Value::kindName(v.kind())));
}

bool sameValue(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) return a.asNumber() == b.asNumber();
  return a == b;
}

Value evaluateNode(const Node& node, const JsonMap& variables) {
  switch (node.kind) {
    case Node::Kind::Number:
      return node.number;
    case Node::Kind::Variable: {
      const Value* value = variables.find(node.text);
      // An unknown name is not an error in itself; it yields a default Value, and the operator
      // that uses it decides.
      return value ? *value : Value();
    }
    case Node::Kind::Conditional:
      // Only the chosen branch is evaluated, so an error in the other one stays unnoticed.
      return flagOf(evaluateNode(*node.operands[0], variables), "?")
                 ? evaluateNode(*node.operands[1], variables)
                 : evaluateNode(*node.operands[2], variables);
    case Node::Kind::Unary: {
      const Value v = evaluateNode(*node.operands[0], variables);
      const std::string& op = node.text;
      if (op == "-") return -numberOf(v, op);
      if (op == "+") return numberOf(v, op);
      if (op == "!") return !flagOf(v, op);
      if (op == "~") return static_cast<double>(~wholeOf(v, op));
      break;
    }
    case Node::Kind::Binary: {
      const std::string& op = node.text;
      const Value a = evaluateNode(*node.operands[0], variables);
      // The short-circuit operators evaluate their right side only when it decides.
      if (op == "&&")
        return flagOf(a, op) && flagOf(evaluateNode(*node.operands[1], variables), op);
      if (op == "||")
        return flagOf(a, op) || flagOf(evaluateNode(*node.operands[1], variables), op);
      if (op == "??") return a.isNull() ? evaluateNode(*node.operands[1], variables) : a;
      const Value b = evaluateNode(*node.operands[1], variables);
      if (op == "==") return sameValue(a, b);
      if (op == "!=") return !sameValue(a, b);
      if (op == "+") return numberOf(a, op) + numberOf(b, op);
      if (op == "-") return numberOf(a, op) - numberOf(b, op);
      if (op == "*") return numberOf(a, op) * numberOf(b, op);
      if (op == "/") return numberOf(a, op) / numberOf(b, op);
      if (op == "%") {
        const double x = numberOf(a, op);
        const double y = numberOf(b, op);
        // fmod takes the sign of the dividend, so a negative remainder is lifted by the divisor's
        // size: -7 % 3 gives -1, then -1 + 3 = 2.
        const double r = std::fmod(x, y);
        return r < 0 ? r + std::abs(y) : r;
      }
      if (op == "~/") {
        const double y = numberOf(b, op);
        // Tested here because the division is done on doubles and would not raise an error by
        // itself.
        if (y == 0) throw vx::ArgumentError("Whole-number division by zero");
        // Rounds toward zero: -7 ~/ 2 is -3.5 and gives -3, not -4.
        return std::trunc(numberOf(a, op) / y);
      }
      if (op == "<") return numberOf(a, op) < numberOf(b, op);
      if (op == "<=") return numberOf(a, op) <= numberOf(b, op);
      if (op == ">") return numberOf(a, op) > numberOf(b, op);
      if (op == ">=") return numberOf(a, op) >= numberOf(b, op);
      if (op == "&") return static_cast<double>(wholeOf(a, op) & wholeOf(b, op));
      if (op == "|") return static_cast<double>(wholeOf(a, op) | wholeOf(b, op));
      if (op == "^") return static_cast<double>(wholeOf(a, op) ^ wholeOf(b, op));
      if (op == "<<" || op == ">>") {
        const std::int64_t x = wholeOf(a, op);
        const std::int64_t n = wholeOf(b, op);
        // Shifting a 64-bit integer by 64 or more, or by a negative count, is undefined in C++.
        if (n < 0 || n > 63) throw vx::RangeError("Shift count out of range: " + std::to_string(n));
        // The left shift goes through an unsigned type so that high bits drop out without signed
        // overflow. The right shift keeps the sign: -8 >> 1 is -4. As the result becomes a double,
        // whole numbers beyond 2^53 may be rounded.
        return static_cast<double>(
            op == "<<" ? static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << n) : x >> n);
      }
      break;
    }
  }
  // The operators the parser accepts all have a branch above; one added to kLevels or unary
  // without a branch here would parse and then end in this error.
  throw vx::UnsupportedError("Unknown operator " + node.text + " in expression");
}

}  // namespace

Expression Expression::parse(std::string_view text) { return Expression(Parser(text).parseAll()); }

// Evaluation leaves the tree unchanged, so one parsed Expression can be evaluated repeatedly with
// different variables.
Value Expression::evaluate(const JsonMap& variables) const {
  return evaluateNode(*root_, variables);
}

}  // namespace pdflib::generator
