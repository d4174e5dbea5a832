/*
 * Provides the container for a page's Blocks and can draw guides that show where they lie. onBegin
 * creates the container and publishes it in dictData.blocksContainer, so it has to run before a
 * Block is entered. onEnd draws from the children's corners: lines across the page for PDF blocks,
 * and labelled boxes for the four block kinds. Each drawing pass sits between save and restore, so
 * its colours and line widths do not reach later page content.
 */
#include "pkg_pdflib/generator/tokens/blocks.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/tokens/page.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "pkg_pdflib_tokens/imageblock.hpp"
#include "pkg_pdflib_tokens/infoblock.hpp"
#include "pkg_pdflib_tokens/pdfblock.hpp"
#include "pkg_pdflib_tokens/textblock.hpp"

namespace pdflib::generator {

vx::Future<void> Blocks::onBegin() {
  ScriptController& c = controller();
  // Checked before the container is made, so a refused page leaves no handle behind.
  if (c.pageTopdown) {
    throw vx::StateError(
        "When creating poca blocks, the page must have the 'topdown=false' option set.");
  }
  const DictData::Handle container = c.wrapper.poca_new("containertype=dict usage=blocks");
  // The handle is kept in two places: blocksContainer is the current one and is replaced by the
  // next Blocks token, while this list lets Document::onEnd delete all of them.
  c.dictData.pocaContainers.push_back(container);
  c.dictData.blocksContainer = container;
  return vx::Future<void>::value();
}

vx::Future<void> Blocks::onEnd() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  if (showpageboxes) _doDrawPageBoxes();
  if (showlayout) {
    w.save();
    const DictData::Handle* font = c.dictData.fontHandles.find(fontname);
    if (font == nullptr) throw vx::StateError("Font '" + fontname + "' not defined");
    // Set once for the four passes below; _doDrawText relies on it and sets no font itself.
    w.setfont(*font, fontsize);
    _doDrawFitboxes();
    _doDrawInfoboxes();
    _doDrawTextboxes();
    _doDrawImageboxes();
    w.restore();
  }
  return vx::Future<void>::value();
}

void Blocks::_doDrawPageBoxes() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  // The guides run the full width and height of the page, so its size is needed. Only the direct
  // parent is tried.
  const auto* page = dynamic_cast<const Page*>(parent());
  if (page == nullptr) throw vx::StateError("Blocks must stand directly under a Page");
  w.save();
  w.setlinewidth(0.5669291338582678);  // 0.2 mm
  w.setlinecap(2);
  w.setcolor("stroke", "cmyk", 0, 0, 1, 0.5);
  ScriptableVariable variable(JsonMap{}, c);
  const double width = variable.getDouble(page->width);
  const double height = variable.getDouble(page->height);
  for (const TokenPtr& child : children()) {
    if (const auto* block = dynamic_cast<const tokens::Pdfblock*>(child.get())) {
      _doDrawPageBox(variable.getDouble(block->llx), variable.getDouble(block->lly),
                     variable.getDouble(block->urx), variable.getDouble(block->ury), width, height);
    }
  }
  w.restore();
}

void Blocks::_doDrawPageBox(double llx, double lly, double urx, double ury, double width,
                            double height) {
  // Extends the box's edges over the page. Corners (10, 20) and (110, 70) on a page 200 wide and
  // 300 high give vertical lines at x 10 and 110, and horizontal lines at y 20 and 70.
  _doDrawLine(llx, 0, llx, height);
  _doDrawLine(urx, 0, urx, height);
  _doDrawLine(0, lly, width, lly);
  _doDrawLine(0, ury, width, ury);
}

void Blocks::_doDrawLine(double x1, double y1, double x2, double y2) {
  PdflibWrapper& w = controller().wrapper;
  w.moveto(x1, y1);
  w.lineto(x2, y2);
  w.stroke();
}

template <class T>
void Blocks::_doDrawFitBox(double r, double g, double b) {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  w.save();
  w.setlinewidth(0.75);
  w.setcolor("stroke", "rgb", r, g, b, 1);
  // Text is painted in the fill colour, so this gives the label the same colour as its box.
  w.setcolor("fill", "rgb", r, g, b, 1);
  ScriptableVariable variable(JsonMap{}, c);
  for (const TokenPtr& child : children()) {
    if (const auto* block = dynamic_cast<const T*>(child.get())) {
      const double llx = variable.getDouble(block->llx);
      const double lly = variable.getDouble(block->lly);
      const double urx = variable.getDouble(block->urx);
      const double ury = variable.getDouble(block->ury);
      _doDrawBox(llx, lly, urx, ury);
      // y grows upwards here, since onBegin refuses topdown pages, so subtracting moves the label
      // down into the box. With ury 100 and a font size of 8 the baseline lies at 89.
      _doDrawText(block->name, llx + 3, ury - 3 - fontsize);
    }
  }
  w.restore();
}

void Blocks::_doDrawFitboxes() { _doDrawFitBox<tokens::Pdfblock>(0, 0.31, 1); }
void Blocks::_doDrawInfoboxes() { _doDrawFitBox<tokens::Infoblock>(1, 0.5, 0.5); }
void Blocks::_doDrawTextboxes() { _doDrawFitBox<tokens::Textblock>(1, 0.22, 0.22); }
void Blocks::_doDrawImageboxes() { _doDrawFitBox<tokens::Imageblock>(0, 0.5, 0); }

void Blocks::_doDrawBox(double llx, double lly, double urx, double ury) {
  PdflibWrapper& w = controller().wrapper;
  w.moveto(llx, lly);
  w.lineto(llx, ury);
  w.lineto(urx, ury);
  w.lineto(urx, lly);
  // Closing the path draws the bottom edge, so three lineto calls are enough for four sides.
  w.closepath_stroke();
}

void Blocks::_doDrawText(const std::string& text, double x, double y) {
  controller().wrapper.show_xy(text, x, y);
}

}  // namespace pdflib::generator
