#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_interfaces/i_token_graphics.hpp"

namespace pdflib::generator {

// A player token whose path its Fill and Stroke children mark for painting.
template <class D>
class GraphicsPlayerToken : public PlayerToken<D>, public ITokenGraphics {
 public:
  using PlayerToken<D>::PlayerToken;

  void setMustFill(bool flag) override { mustFill = mustFill || flag; }
  void setMustStroke(bool flag) override { mustStroke = mustStroke || flag; }

  bool mustFill = false;
  bool mustStroke = false;
};

}  // namespace pdflib::generator
