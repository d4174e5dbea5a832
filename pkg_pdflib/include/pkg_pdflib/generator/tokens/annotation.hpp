#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/annotation.hpp"

namespace pdflib::generator {

// Adds a text or popup annotation to the current page once its children have played.
class Annotation : public PlayerToken<tokens::Annotation> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onEnd() override;
};

}  // namespace pdflib::generator
