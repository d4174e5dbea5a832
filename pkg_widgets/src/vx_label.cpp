/*
 * Shows a text in one of three ways, chosen once in the constructor: JSON in a form as indented
 * monospace text, a hex colour as a small swatch, and the rest in uppercase. VXLabelContent
 * supplies the layout and prepares the text, while shows_ and shown_ record what was chosen.
 */
#include "pkg_widgets/vx_label.hpp"

#include <glibmm/ustring.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include "pkg_colors/rgb.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_core/vx_tracer_mixin.hpp"
#include "pkg_core_ui/rgb_extension.hpp"
#include "pkg_widgets/vx_border_decoration.hpp"
#include "pkg_widgets/vx_disabled.hpp"
#include "pkg_widgets/vx_monospace_font.hpp"
#include "pkg_widgets/vx_text.hpp"

namespace {

// The colour is parsed from the text and framed in opaque black. The draw handler outlives this
// function and therefore holds its own copy of the decoration. The returned widget is managed, so
// the container it is added to takes it over.
Gtk::Widget* swatch(const std::string& text) {
  const vx::UiColor fill = RgbExtension::toColor(vx::RGB::fromString(text));
  auto* area = Gtk::manage(new Gtk::DrawingArea());
  area->set_size_request(18, 18);
  area->set_margin_start(3);
  area->set_halign(Gtk::ALIGN_START);
  area->set_valign(Gtk::ALIGN_CENTER);
  const vx::BoxDecoration deco = VXBorderDecoration::allRound(
      vx::UiColor{1, 0, 0, 0}, {.backgroundColor = fill, .borderRadius = 2.5, .borderWidth = 2});
  area->signal_draw().connect([deco](const Cairo::RefPtr<Cairo::Context>& cr) {
    VXBorderDecoration::paint(cr, deco, 0, 0, 18, 18);
    return true;
  });
  return area;
}

}  // namespace

VXLabel::VXLabel(const VXContext&, Text text, VXLabelOptions options)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  // layoutOf throws for view types it does not support, so the constructor can fail here, before a
  // child is made.
  const VXLabelContent::Layout layout = VXLabelContent::layoutOf(options.viewType);
  // The callback is run again further down, so it must return the same text throughout the
  // constructor for the tests and the shown text to agree.
  const std::string t = text();
  Gtk::Widget* content = nullptr;
  // JSON is laid out in full just in a form; in a tile or table it goes on to the last branch and
  // becomes one shortened line.
  if (layout == VXLabelContent::Layout::form && looksLikeJson(t)) {
    shows_ = Shows::json;
    shown_ = VXLabelContent::jsonObject(text()).dump(2);
    auto* tree = Gtk::manage(new Gtk::Label(shown_));
    tree->set_xalign(0);
    tree->set_selectable(true);
    content = Gtk::manage(new VXMonospaceFont(*tree));
  } else if (looksLikeHexColor(text())) {
    shows_ = Shows::swatch;
    shown_ = t;
    content = swatch(t);
  } else {
    const bool form = layout == VXLabelContent::Layout::form;
    // Glib::ustring changes case by Unicode character, so multi-byte letters are raised as well. A
    // form keeps the whole text without a line limit; the other layouts get one fading line.
    shown_ = Glib::ustring(form ? t : VXLabelContent::transformedText(text())).uppercase().raw();
    VXTextOptions textOptions{.style = options.style,
                              .fade = !form,
                              .softWrap = std::nullopt,
                              .maxLines = form ? std::nullopt : std::optional<int>(1)};
    content = Gtk::manage(new VXText(shown_, textOptions));
  }
  // A size request is a minimum: tiles are at least 220 wide, and -1 leaves the height to the
  // content.
  if (layout == VXLabelContent::Layout::tile) content->set_size_request(220, -1);
  auto* wrapper = Gtk::manage(new VXDisabled(false, *content));
  pack_start(*wrapper, Gtk::PACK_SHRINK);
  wrapper->show_all();
}
