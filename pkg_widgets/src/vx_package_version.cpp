/*
 * Shows the outcome of a delayed version check: a blinking download link, an error icon, or
 * nothing. The constructor hands the check and a display callback to a schedule, which runs the
 * check on its own thread and delivers the state on the main loop. Each delivery replaces the
 * whole content of the box, and the stored state supplies the address when the link is clicked.
 */
#include "pkg_widgets/vx_package_version.hpp"

#include <gtkmm/label.h>

#include "pkg_icons/vx_icon.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/argb.hpp"
#include "pkg_widgets/blink_text.hpp"
#include "pkg_widgets/pkg_widgets_text.hpp"
#include "pkg_widgets/vx_cursor_box.hpp"
#include "pkg_widgets/vx_launch_url.hpp"
#include "pkg_widgets/vx_tooltip.hpp"

namespace {

// The same grey as the dot's markup, #9E9E9E, behind a leading FF byte.
constexpr std::uint32_t kGrey = 0xFF9E9E9E;
constexpr std::uint32_t kBlinkRed = 0xFFED2E1C;
constexpr std::uint32_t kErrorRed = 0xFFDC3545;

}  // namespace

VXPackageVersion::VXPackageVersion(const VXContext& context, VXPackageVersionSchedule::Check check,
                                   std::chrono::milliseconds delay)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), context_(context) {
  auto provided = VXProvider::maybeOf<VXBuildVersion>(context);
  buildVersion_ = provided ? *provided : VXBuildVersion{};
  if (!check) {
    // The build version is captured by copy, not through this, because the check runs on a
    // detached thread that may outlive the widget.
    check = [build = buildVersion_] { return VXPackageVersionCheck::forThisProcess(build).run(); };
  }
  schedule_ = std::make_unique<VXPackageVersionSchedule>(
      std::move(check), [this](const VXPackageVersionState& state) { show(state); }, delay);
}

void VXPackageVersion::show(const VXPackageVersionState& state) {
  state_ = state;
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
    delete child;
  }
  // Both pointers referred to children just deleted, and a state with neither link nor failure
  // leaves them null.
  link_ = nullptr;
  errorIcon_ = nullptr;
  // The link wins over the failure: a check can find a newer version and then fail while sending
  // its usage record, which sets both.
  if (state.linkAddress && state.linkText) {
    auto* dot = Gtk::manage(new Gtk::Label());
    dot->set_markup("<span foreground=\"#9E9E9E\" font_desc=\"12px\"> • </span>");
    pack_start(*dot, Gtk::PACK_SHRINK);
    BlinkTextOptions blink;
    blink.style.fontSize = 12;
    blink.beginColor = vx::argb(kGrey);
    blink.endColor = vx::argb(kBlinkRed);
    auto* text = Gtk::manage(new BlinkText(*state.linkText, blink));
    auto* clickable = Gtk::manage(new VXCursorBox("pointer", *text));
    clickable->signal_button_release_event().connect([this](GdkEventButton*) {
      ON_DownloadClick();
      return true;
    });
    link_ = clickable;
    pack_start(*clickable, Gtk::PACK_SHRINK);
  } else if (state.failed) {
    auto* icon = Gtk::manage(
        new VXIcon(context_, VXIcons::error, {.color = vx::argb(kErrorRed), .size = 18}));
    auto texts = VXProvider::maybeOf<PkgWidgetsText>(context_);
    auto* tooltip = Gtk::manage(new VXTooltip(
        [texts] {
          return texts ? texts->versionInfoFailed() : PkgWidgetsTextEn().versionInfoFailed();
        },
        *icon));
    tooltip->set_margin_start(10);
    errorIcon_ = tooltip;
    pack_start(*tooltip, Gtk::PACK_SHRINK);
  }
  show_all();
}

void VXPackageVersion::ON_DownloadClick() {
  if (state_.linkAddress) VXLaunchUrl::launch(*this, *state_.linkAddress);
}
