#pragma once

#include <memory>

#include "pkg_pdflib/generator/mixins/token_player.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::generator {

// The player token over the data token D: read from D's JSON form and bound to a controller.
template <class D>
class PlayerToken : public D, public TokenPlayer {
 public:
  PlayerToken(ScriptController& controller, const JsonMap& map) : D(tokens::readJson, map) {
    bindController(controller);
  }

 protected:
  IToken& token() override { return *this; }
};

// The factory's entry for kind X: X.fromJson(controller, map).
template <class X>
TokenPtr readToken(ScriptController& controller, const JsonMap& map) {
  return std::make_shared<X>(controller, map);
}

}  // namespace pdflib::generator
