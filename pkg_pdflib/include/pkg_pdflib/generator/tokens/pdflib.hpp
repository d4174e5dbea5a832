#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/pdflib.hpp"

namespace pdflib::generator {

// The root: sets up logging, the base path and the search paths, then plays each document and
// asks the controller after each whether to stop.
class Pdflib : public PlayerToken<tokens::Pdflib> {
 public:
  using PlayerToken::PlayerToken;
  static std::shared_ptr<Pdflib> fromJson(ScriptController& controller, const JsonMap& map) {
    return std::make_shared<Pdflib>(controller, map);
  }

  vx::Future<void> onBegin() override;
  vx::Future<void> doPlay() override;
};

}  // namespace pdflib::generator
