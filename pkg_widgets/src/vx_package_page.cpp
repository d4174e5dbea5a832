/*
 * Shows a clickable icon that opens the package's page on the package server, with the page
 * address as its tooltip. The constructor builds the icon directly, or through a consumer of the
 * dark mode model when one is provided, so that its colour can follow the mode. Tooltip and click
 * get their address from the same static function, where an empty string stands for no configured
 * server.
 */
#include "pkg_widgets/vx_package_page.hpp"

#include "pkg_core/package_server_url.hpp"
#include "pkg_core/vx_build_version.hpp"
#include "pkg_core_ui/widgets/vx_consumer.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_icons/vx_icon.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/vx_theme_model.hpp"
#include "pkg_widgets/pkg_widgets_text.hpp"
#include "pkg_widgets/vx_cursor_box.hpp"
#include "pkg_widgets/vx_launch_url.hpp"
#include "pkg_widgets/vx_package_version_check.hpp"
#include "pkg_widgets/vx_tooltip.hpp"

namespace {

Gtk::Widget* pageIcon(VXPackagePage& page, const VXContext& context, bool dark) {
  std::optional<vx::UiColor> color;
  // Dark mode leaves the colour unset; otherwise it is the primary colour of the provided light
  // theme, or of the standard light theme when none is provided.
  if (!dark) {
    auto themes = VXProvider::maybeOf<vx::VXThemeModel>(context);
    color = themes ? themes->light().colorScheme.primary
                   : vx::ThemeData::standardLight().colorScheme.primary;
  }
  auto* icon =
      Gtk::manage(new VXIcon(context, VXIcons::packageServer, {.color = color, .size = 24}));
  auto* clickable = Gtk::manage(new VXCursorBox("pointer", *icon));
  // The handler holds a plain reference, so the icon must not outlive the page; the constructor
  // keeps it inside the page's own box.
  clickable->signal_button_release_event().connect([&page](GdkEventButton*) {
    page.ON_Click();
    return true;
  });
  const std::string address = VXPackagePage::pageAddress(context);
  // In the page's language; English where no texts are provided.
  auto texts = VXProvider::maybeOf<PkgWidgetsText>(context);
  const std::string unset = (texts ? texts : lookupPkgWidgetsText("en"))->noPackageServer();
  return Gtk::manage(
      new VXTooltip([address, unset] { return address.empty() ? unset : address; }, *clickable));
}

}  // namespace

VXPackagePage::VXPackagePage(const VXContext& context)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), context_(context) {
  get_style_context()->add_class("vx-package-page");
  if (VXProvider::maybeOf<VXDarkModeModel>(context)) {
    pack_start(*Gtk::manage(new vx::ui::VXConsumer<VXDarkModeModel>(
                   context,
                   [this](const VXContext& ctx, const std::shared_ptr<VXDarkModeModel>& mode,
                          Gtk::Widget*) {
                     return pageIcon(*this, ctx, mode->mode() == ThemeMode::dark);
                   })),
               Gtk::PACK_SHRINK);
  } else {
    pack_start(*pageIcon(*this, context, false), Gtk::PACK_SHRINK);
  }
  show_all();
}

std::string VXPackagePage::pageAddress(const VXContext& context) {
  if (kPackageServerUrl().empty()) return "";
  // For a package named demo the result is the server URL followed by /packages/demo. Without a
  // provided build version, the name comes from a default-constructed one.
  auto provided = VXProvider::maybeOf<VXBuildVersion>(context);
  return VXPackageVersionCheck::packagePage(kPackageServerUrl(),
                                            provided ? *provided : VXBuildVersion{});
}

void VXPackagePage::ON_Click() {
  const std::string address = pageAddress(context_);
  if (!address.empty()) VXLaunchUrl::launch(*this, address);
}
