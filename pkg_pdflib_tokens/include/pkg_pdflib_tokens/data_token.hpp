#pragma once

#include <optional>
#include <string>
#include <utility>

#include "pkg_pdflib_interfaces/i_token.hpp"
#include "pkg_pdflib_tokens/field_table.hpp"
#include "pkg_pdflib_tokens/token_schema.hpp"

namespace pdflib::tokens {

// Selects the constructor that reads a token's fields from its JSON map.
struct ReadJson {};
inline constexpr ReadJson readJson{};

// Marks a token as being written for the time of its toJson, so that a token that is its own
// descendant fails with a clear error instead of recursing until the stack overflows.
class WritingGuard {
 public:
  explicit WritingGuard(const IToken& token);
  ~WritingGuard();
  WritingGuard(const WritingGuard&) = delete;
  WritingGuard& operator=(const WritingGuard&) = delete;
};

// The data token of kind T over its field struct F (own fields, comment, children, in declared
// order, with the constructor defaults as member initialisers and F::table() describing them).
template <class F, TokenType T>
class DataToken : public virtual IToken, public F {
 public:
  static constexpr TokenType kType = T;
  using Fields = F;

  explicit DataToken(F fields = {}) : F(std::move(fields)) {}
  // Every field from `map` with the reader's defaults; children through the active factory.
  DataToken(ReadJson, const JsonMap& map) { readFields<F>(*this, T, map, F::table()); }

  TokenType type() const override { return T; }

  const std::optional<std::string>& comment() const override {
    if constexpr (requires { F::comment; }) {
      return F::comment;
    } else {
      static const std::optional<std::string> none;
      return none;
    }
  }

  const TokenList& children() const override { return F::children; }
  TokenList& children() override { return F::children; }
  IToken* parent() const override { return parent_; }
  void setParent(IToken* parent) override { parent_ = parent; }

  JsonMap toJson() const override {
    WritingGuard guard(*this);
    return writeFields<F>(T, *this, F::table());
  }

  const TokenTypeSet& allowedChildren() const override { return allowedChildrenOf(T); }

  const F& fields() const { return *this; }

 private:
  IToken* parent_ = nullptr;
};

}  // namespace pdflib::tokens
