#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/blocks.hpp"

namespace pdflib::generator {

// Opens the page's container of Block definitions for its children; at its end it can draw
// their layout and the page boxes of the PDF Blocks for checking.
class Blocks : public PlayerToken<tokens::Blocks> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;

  void _doDrawPageBoxes();
  void _doDrawPageBox(double llx, double lly, double urx, double ury, double width, double height);
  void _doDrawLine(double x1, double y1, double x2, double y2);
  void _doDrawFitboxes();
  void _doDrawInfoboxes();
  void _doDrawTextboxes();
  void _doDrawImageboxes();
  // One pass: the outline and the label of each child of kind T, in one colour.
  template <class T>
  void _doDrawFitBox(double r, double g, double b);
  void _doDrawBox(double llx, double lly, double urx, double ury);
  void _doDrawText(const std::string& text, double x, double y);
};

}  // namespace pdflib::generator
