#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg_pdflib_interfaces/token_lock.hpp"
#include "pkg_pdflib_interfaces/token_type.hpp"
#include "pkg_pdflib_interfaces/token_type_set.hpp"
#include "pkg_pdflib_interfaces/value.hpp"

namespace pdflib {

class IToken;
class ITokenFactory;
using TokenPtr = std::shared_ptr<IToken>;
using TokenList = std::vector<TokenPtr>;

// Every token of the generator, data or player. Tokens compare by identity.
class IToken {
 public:
  virtual ~IToken() = default;

  virtual TokenType type() const = 0;
  // A free remark carried through the JSON form; none by default.
  virtual const std::optional<std::string>& comment() const = 0;
  // The child tokens in play order.
  virtual const TokenList& children() const = 0;
  virtual TokenList& children() = 0;
  // None in a data tree; set by the player on a child while it plays.
  virtual IToken* parent() const = 0;
  virtual void setParent(IToken* parent) = 0;
  // The token's JSON form with its children's forms inside.
  virtual JsonMap toJson() const = 0;
  // The kinds that may stand among the children.
  virtual const TokenTypeSet& allowedChildren() const = 0;

  // A new list of the children's JSON forms, in order.
  static Value::ListPtr childrenToJson(const TokenList& children);
  // The tokens of the maps in `list` (other entries are skipped), made by the active factory.
  static TokenList childrenFromJson(const JsonList& list);
  // The factory that childrenFromJson uses while a script's JSON form is read; none otherwise.
  static ITokenFactory*& activeFactory();
  // The generator's lock, one per thread, made at first use.
  static TokenLock& lock();
};

// "TokenType.Page": a kind as written into messages.
std::string tokenTypeText(TokenType type);

}  // namespace pdflib
