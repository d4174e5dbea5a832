/*
 * Shows build, revision and version on one small grey line, followed by the package version
 * widget, which is handed the check. The line is composed once, in the constructor, from the
 * version found through the context.
 */
#include "pkg_widgets/vx_build_version_text.hpp"

#include <glibmm/markup.h>

#include "pkg_state_management/vx_provider.hpp"

VXBuildVersionText::VXBuildVersionText(const VXContext& context, bool,
                                       VXPackageVersionSchedule::Check check)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  const auto version = VXProvider::of<VXBuildVersion>(context);
  // set_markup parses its input, so an ampersand or angle bracket in a version text must be
  // escaped or the markup would be rejected.
  label_.set_markup("<span foreground=\"#9E9E9E\" font_desc=\"12px\">" +
                    Glib::Markup::escape_text(lineText(*version)) + "</span>");
  pack_start(label_, Gtk::PACK_SHRINK);
  packageVersion_ = Gtk::manage(new VXPackageVersion(context, std::move(check)));
  pack_start(*packageVersion_, Gtk::PACK_SHRINK);
  set_halign(Gtk::ALIGN_START);
  show_all();
}

std::string VXBuildVersionText::lineText(const VXBuildVersion& version) {
  return version.build + " • " + version.revision + " • " + version.version;
}
