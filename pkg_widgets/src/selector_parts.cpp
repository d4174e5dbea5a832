/*
 * Builds the pieces that file and folder selectors share: the bordered text box, the folder button
 * and the tooltips. The widgets hold fixed values from the time they are built, so a change of
 * state means emptying the row with clearRow and building it again. While a chooser is open,
 * buttonTooltip gives new buttons no tooltip and hideTooltipWhilePicking removes the one still on
 * screen.
 */
#include "selector_parts.hpp"

#include <unicode/locid.h>

#include "pkg_core/async/microtask.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/pkg_widgets_text.hpp"
#include "pkg_widgets/vx_border_container.hpp"
#include "pkg_widgets/vx_filled_button.hpp"
#include "pkg_widgets/vx_text.hpp"
#include "pkg_widgets/vx_tooltip.hpp"

namespace SelectorParts {

Gtk::Widget* box(const VXContext& context, const std::string& label, const std::string& hint,
                 const std::string& shownText, const std::string& tooltipText, bool dimmed) {
  const bool shown = !shownText.empty();
  VXTextOptions options;
  if (!shown) options.style.color = vx::UiColor{1, 0xDC / 255.0, 0xDC / 255.0, 0xDC / 255.0};
  options.fade = true;
  auto* text = Gtk::manage(new VXText(shown ? shownText : label, options));
  text->set_margin_bottom(4);
  // The text is captured by value because the tooltip asks for it after this call has returned.
  auto* tooltip = Gtk::manage(new VXTooltip([tooltipText] { return tooltipText; }, *text));
  auto* container =
      Gtk::manage(new VXBorderContainer(context, shown ? label : hint, *tooltip, dimmed));
  return container;
}

void clearRow(Gtk::Box& row) {
  // get_children returns a separate list, so removing children inside the loop does not disturb
  // it. Pointers to the old children are dead afterwards.
  for (Gtk::Widget* child : row.get_children()) {
    row.remove(*child);
    delete child;
  }
}

Gtk::Widget* folderButton(const VXContext& context, const std::string& hint, bool enabled,
                          bool picking, std::function<void()> select) {
  VXFilledButtonOptions folder;
  folder.action =
      enabled ? std::function<void()>([select] { vx::scheduleMicrotask(select); }) : nullptr;
  folder.icon = VXIcons::folder;
  folder.tooltip = buttonTooltip([hint] { return hint; }, picking);
  folder.disabled = !enabled;
  auto* button = Gtk::manage(new VXFilledButton(context, folder));
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

std::string clearTooltip(const VXContext& context) {
  if (auto texts = VXProvider::maybeOf<PkgWidgetsText>(context)) return texts->clear();
  const std::string language = icu::Locale::getDefault().getLanguage();
  // The lookup throws for languages it lacks, so all but Dutch fall back to English: a German
  // default locale gives the English text.
  return lookupPkgWidgetsText(language == "nl" ? "nl" : "en")->clear();
}

// While picking, the result is an empty function, not one that returns an empty text.
std::function<std::string()> buttonTooltip(std::function<std::string()> tooltip, bool picking) {
  return picking ? nullptr : std::move(tooltip);
}

void hideTooltipWhilePicking(Gtk::Widget& row, bool picking) {
  // The query finds no tooltip under the pointer any more and hides the one shown.
  if (picking && row.get_realized()) row.trigger_tooltip_query();
}

}  // namespace SelectorParts
