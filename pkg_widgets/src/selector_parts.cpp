#include "selector_parts.hpp"

#include <gtkmm/frame.h>
#include <unicode/locid.h>

#include "pkg_widgets/vx_text.hpp"
#include "pkg_widgets/vx_tooltip.hpp"

namespace SelectorParts {

Gtk::Widget* box(const std::string& label, const std::string& hint, const std::string& shownText,
                 const std::string& tooltipText, bool dimmed) {
  const bool shown = !shownText.empty();
  auto* frame = Gtk::manage(new Gtk::Frame(shown ? label : hint));
  frame->get_style_context()->add_class("vx-border-container");
  VXTextOptions options;
  if (!shown) options.style.color = vx::UiColor{1, 0xDC / 255.0, 0xDC / 255.0, 0xDC / 255.0};
  options.fade = true;
  auto* text = Gtk::manage(new VXText(shown ? shownText : label, options));
  text->set_margin_start(8);
  text->set_margin_end(8);
  text->set_margin_bottom(4);
  auto* tooltip = Gtk::manage(new VXTooltip([tooltipText] { return tooltipText; }, *text));
  frame->add(*tooltip);
  frame->set_sensitive(!dimmed);
  return frame;
}

std::string clearTooltip() {
  return std::string(icu::Locale::getDefault().getLanguage()) == "nl" ? "Wissen" : "Clear";
}

}  // namespace SelectorParts
