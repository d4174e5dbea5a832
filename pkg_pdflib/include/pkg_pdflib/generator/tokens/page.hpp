#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/page.hpp"

namespace pdflib::generator {

// One page: its boxes and options, its master and template pages, an optional grid.
class Page : public PlayerToken<tokens::Page> {
 public:
  using PlayerToken::PlayerToken;

  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;
  void _doDrawGrid();
};

}  // namespace pdflib::generator
