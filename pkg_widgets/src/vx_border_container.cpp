#include "pkg_widgets/vx_border_container.hpp"

#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>

#include <cstdio>

#include "pkg_themes/theme.hpp"
#include "pkg_widgets/vx_disabled.hpp"
#include "pkg_widgets/vx_rounded_border_input_decoration.hpp"
#include "pkg_widgets/vx_text.hpp"

VXBorderContainer::VXBorderContainer(const VXContext& context, const std::string& caption,
                                     Gtk::Widget& child, bool disabled)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  const vx::ThemeData& theme = vx::Theme::of(context);
  // Never focused: the enabled border is the one shown.
  const VXInputDecoration deco =
      VXRoundedBorderInputDecoration(theme.colorScheme.primary, context, caption);
  frame_ = Gtk::manage(new Gtk::Frame());
  auto* label = Gtk::manage(new Gtk::Label(deco.labelText));
  // The caption's colour and the line's come from the theme sheet (vx-border-container), so that
  // a switch of the theme mode recolours the box as it stands.
  vx::TextStyle captionStyle = deco.labelStyle;
  captionStyle.color.reset();
  VXText::applyStyle(*label, captionStyle);
  label->set_margin_start(static_cast<int>(deco.enabledBorder.gapPadding));
  label->set_margin_end(static_cast<int>(deco.enabledBorder.gapPadding));
  frame_->set_label_widget(*label);
  frame_->set_label_align(0.03, 0.5);
  char css[256];
  std::snprintf(css, sizeof css,
                "frame > border { border-width: %gpx; border-style: solid; border-radius: %gpx; "
                "padding: 4px 12px; }",
                deco.enabledBorder.width, deco.enabledBorder.radius);
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  frame_->get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  frame_->get_style_context()->add_class("vx-border-container");
  frame_->add(child);
  auto* wrapper = Gtk::manage(new VXDisabled(disabled, *frame_));
  pack_start(*wrapper, Gtk::PACK_SHRINK);
  show_all();
}
