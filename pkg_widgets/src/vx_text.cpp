/*
 * Shows a text in a GTK label whose options choose between one ellipsized line and wrapped lines.
 * The constructor settles the layout and styles the label through Pango attributes, then packs it
 * inside a disabled-state wrapper.
 */
#include "pkg_widgets/vx_text.hpp"

#include <cmath>

#include "pkg_widgets/vx_disabled.hpp"

VXText::VXText(const std::string& text, VXTextOptions options)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  label_ = Gtk::manage(new Gtk::Label(text));
  label_->set_xalign(0);
  applyStyle(*label_, options.style);
  if (options.fade) {
    label_->set_line_wrap(false);
    label_->set_ellipsize(Pango::ELLIPSIZE_END);
    label_->set_single_line_mode(true);
  } else {
    label_->set_line_wrap(options.softWrap.value_or(true));
    label_->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  }
  if (options.maxLines) {
    label_->set_lines(*options.maxLines);
    // GTK applies a line limit only to a label that both wraps and ellipsizes; the fade branch has
    // already set the ellipsis.
    if (!options.fade) label_->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  auto* wrapper = Gtk::manage(new VXDisabled(false, *label_));
  pack_start(*wrapper, Gtk::PACK_EXPAND_WIDGET);
  wrapper->show();
}

void VXText::applyStyle(Gtk::Label& label, const vx::TextStyle& style) {
  PangoAttrList* attrs = pango_attr_list_new();
  // Pango wants 16-bit channels, so 0.5 becomes 32768; inputs must lie in 0 to 1.
  auto channel = [](double v) { return static_cast<guint16>(std::lround(v * 65535)); };
  if (style.color) {
    pango_attr_list_insert(
        attrs, pango_attr_foreground_new(channel(style.color->red), channel(style.color->green),
                                         channel(style.color->blue)));
    pango_attr_list_insert(attrs, pango_attr_foreground_alpha_new(channel(style.color->alpha)));
  }
  if (style.fontSize) {
    // An absolute size is in Pango units of 1/1024: 14 becomes 14336.
    pango_attr_list_insert(
        attrs,
        pango_attr_size_new_absolute(static_cast<int>(std::lround(*style.fontSize * PANGO_SCALE))));
  }
  if (style.fontWeight) {
    pango_attr_list_insert(attrs,
                           pango_attr_weight_new(static_cast<PangoWeight>(*style.fontWeight)));
  }
  if (style.fontFamily) {
    pango_attr_list_insert(attrs, pango_attr_family_new(style.fontFamily->c_str()));
  }
  gtk_label_set_attributes(label.gobj(), attrs);
  // The label holds its own reference, so the one from creation is dropped here.
  pango_attr_list_unref(attrs);
}
