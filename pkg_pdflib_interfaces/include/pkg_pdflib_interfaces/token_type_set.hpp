/*
 * Holds token kinds as one bit each, numbered by the enumerator's value, so membership tests and
 * unions need no search or allocation.
 */
#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "pkg_pdflib_interfaces/token_type.hpp"

namespace pdflib {

// A set of token kinds; iteration runs in TokenType order.
class TokenTypeSet {
 public:
  TokenTypeSet() = default;
  TokenTypeSet(std::initializer_list<TokenType> types) {
    // Repeated kinds set the same bit again and count once.
    for (TokenType t : types) add(t);
  }

  void add(TokenType t) { bits_.set(static_cast<std::size_t>(t)); }
  void addAll(const TokenTypeSet& other) { bits_ |= other.bits_; }
  bool contains(TokenType t) const { return bits_.test(static_cast<std::size_t>(t)); }
  std::size_t size() const { return bits_.count(); }
  bool empty() const { return bits_.none(); }

  std::vector<TokenType> members() const {
    std::vector<TokenType> out;
    // Walking the bits upwards gives enumeration order whatever the order of insertion: adding
    // Page (26), then Arc (1), yields Arc, Page.
    for (std::size_t i = 0; i < kTokenTypeCount; ++i) {
      if (bits_.test(i)) out.push_back(static_cast<TokenType>(i));
    }
    return out;
  }

  friend bool operator==(const TokenTypeSet&, const TokenTypeSet&) = default;

 private:
  std::bitset<kTokenTypeCount> bits_;
};

}  // namespace pdflib
