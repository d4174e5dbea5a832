#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/stroke.hpp"

namespace pdflib::generator {

// Sets the line width, stroke colour and opacity, cap, join, miter limit and dash, and marks its
// graphics parent (or grandparent) for stroking.
class Stroke : public PlayerToken<tokens::Stroke> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
