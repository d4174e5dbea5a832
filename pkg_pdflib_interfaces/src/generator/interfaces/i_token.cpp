/*
 * Turns child tokens into lists of maps and back, and holds the per-thread factory slot and lock.
 * Reading needs a factory set through activeFactory first; writing needs none.
 */
#include "pkg_pdflib_interfaces/i_token.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib_interfaces/i_token_factory.hpp"

namespace pdflib {

Value::ListPtr IToken::childrenToJson(const TokenList& children) {
  auto list = std::make_shared<JsonList>();
  list->reserve(children.size());
  for (const TokenPtr& child : children) {
    list->push_back(Value(std::make_shared<JsonMap>(child->toJson())));
  }
  return list;
}

TokenList IToken::childrenFromJson(const JsonList& list) {
  ITokenFactory* factory = activeFactory();
  if (factory == nullptr) {
    throw vx::StateError("IToken.childrenFromJson: no token factory is active");
  }
  TokenList out;
  for (const Value& entry : list) {
    // Entries that are not maps are dropped without an error, so the result can be shorter than
    // the list.
    if (entry.isMap()) out.push_back(factory->fromJson(*entry.asMap()));
  }
  return out;
}

// Returned by reference so that callers can assign to it to install or clear a factory.
ITokenFactory*& IToken::activeFactory() {
  // One per thread, like every static of the generator.
  thread_local ITokenFactory* factory = nullptr;
  return factory;
}

TokenLock& IToken::lock() {
  thread_local TokenLock lock;
  return lock;
}

std::string tokenTypeText(TokenType type) { return toString(type); }

}  // namespace pdflib
