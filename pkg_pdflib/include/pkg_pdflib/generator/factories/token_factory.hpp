#pragma once

#include <functional>

#include "pkg_pdflib_interfaces/i_token_factory.hpp"

namespace pdflib::generator {

class ScriptController;

// Makes the player token of one token map, bound to its controller.
//
// Adding a token kind to the player:
//  1. Write the player class in generator/tokens/<kind>.hpp (and src/tokens/<kind>.cpp):
//     `class Kind : public PlayerToken<tokens::Kind>` (mixins/player_token.hpp), with
//     `using PlayerToken::PlayerToken;` and overrides of onBegin/onEnd as its play needs.
//  2. Add one line `{TokenType::Kind, &readToken<Kind>},` to the table in
//     generator/src/factories/token_readers.cpp (and its include).
// A kind without a line there fails reading with an unsupported-kind error.
class TokenFactory : public ITokenFactory {
 public:
  using Reader = TokenPtr (*)(ScriptController& controller, const JsonMap& map);

  explicit TokenFactory(ScriptController& controller) : controller_(controller) {}

  // Type error when "type" is absent or no text, argument error when it names no TokenType.
  TokenPtr fromJson(const JsonMap& map) override;

  // The reader of a kind, or none when the player does not play that kind yet.
  static Reader readerOf(TokenType type);

 private:
  ScriptController& controller_;
};

}  // namespace pdflib::generator
