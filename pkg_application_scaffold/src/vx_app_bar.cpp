#include "pkg_application_scaffold/vx_app_bar.hpp"

#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/theme.hpp"
#include "pkg_themes/vx_theme_extensions.hpp"

VXContext VXAppBar::actionContext(const VXContext& context) {
  const vx::ThemeData& theme = vx::Theme::of(context);
  // The app bar's foreground; the toolkit's default is the text colour on the bar's background.
  const vx::UiColor foreground = theme.appBarTheme.foregroundColor.value_or(
      vx::VXThemeDataExtension::isLight(theme) ? theme.colorScheme.onPrimary
                                               : theme.colorScheme.onSurface);
  auto actions = std::make_shared<vx::ThemeData>(theme);
  actions->iconTheme = vx::IconThemeData{foreground, std::nullopt};
  auto buttons = std::make_shared<vx::VXButtonThemeExtension>();
  buttons->flag1 = true;
  buttons->showIconBesideLabel = true;
  buttons->flag3 = true;
  actions->extensions = {buttons};
  // The icons themselves take the bar's icon colour from the theme sheet, so that a switch of
  // the theme mode recolours them without a rebuild.
  return context.provide(actions);
}

VXAppBar::VXAppBar(const VXContext& context, Builder title,
                   std::optional<std::vector<Builder>> actions)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      title_(Gtk::ORIENTATION_HORIZONTAL),
      actions_(Gtk::ORIENTATION_HORIZONTAL) {
  get_style_context()->add_class("vx-app-bar");
  set_size_request(-1, kPreferredHeight);
  title_.set_halign(Gtk::ALIGN_START);
  title_.set_margin_start(16);
  if (title) title_.pack_start(*title(context), Gtk::PACK_SHRINK);
  if (actions) {
    const VXContext themed = actionContext(context);
    for (const Builder& action : *actions) {
      Gtk::Widget* built = action(themed);
      built->set_valign(Gtk::ALIGN_CENTER);
      actions_.pack_start(*built, Gtk::PACK_SHRINK);
    }
  }
  pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  pack_end(actions_, Gtk::PACK_SHRINK);
  show_all();
}
