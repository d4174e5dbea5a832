#include "pkg_widgets/vx_about.hpp"

#include <gdkmm/pixbuf.h>
#include <glibmm/error.h>
#include <gtkmm/aboutdialog.h>
#include <gtkmm/image.h>
#include <gtkmm/window.h>
#include <unicode/locid.h>

#include <sstream>
#include <vector>

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_assets.hpp"
#include "pkg_core/vx_tracer_mixin.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/pkg_widgets_text.hpp"
#include "pkg_widgets/vx_license_registry.hpp"

namespace {

vx::Logger& logger() { return vx::Logger::get("VXAbout"); }

// A height of -1 with the aspect ratio kept lets the width alone set the scale. A file that fails
// to load is logged and gives an empty pointer, so callers must test the result; button and dialog
// then go without a logo.
Glib::RefPtr<Gdk::Pixbuf> logoAt(int width) {
  try {
    return Gdk::Pixbuf::create_from_file(VXAbout::logoFile(), width, -1, true);
  } catch (const Glib::Error& e) {
    logger().warning("Logo " + VXAbout::logoFile() + ": " + e.what());
    return {};
  }
}

}  // namespace

VXAbout::VXAbout(const VXContext& context, std::string title)
    : context_(context), title_(std::move(title)) {
  set_relief(Gtk::RELIEF_NONE);
  if (auto logo = logoAt(22)) {
    auto* image = Gtk::manage(new Gtk::Image(logo));
    add(*image);
  }
  // Texts provided through the context win; without them the default locale picks the language.
  auto texts = VXProvider::maybeOf<PkgWidgetsText>(context_);
  set_tooltip_text(texts ? texts->aboutTitle(title_)
                         : tooltipText(title_, icu::Locale::getDefault().getLanguage()));
  signal_clicked().connect([this] { ON_Tap(); });
  show_all();
}

// Takes the second blank-separated word up to its first hyphen, so "x 2024-05-01" gives 2024.
// Fewer than two words, as in an empty build, give 1970; a second word without a hyphen is
// returned whole, because substr then runs to the end.
std::string VXAbout::buildYear(const std::string& build) {
  std::istringstream words(build);
  std::string first, second;
  words >> first >> second;
  if (second.empty()) return "1970";
  return second.substr(0, second.find('-'));
}

std::string VXAbout::versionText(const VXBuildVersion& version) {
  return version.build + ", " + version.revision;
}

// A language code other than nl, an empty one included, falls back to English.
std::string VXAbout::tooltipText(const std::string& title, const std::string& language) {
  return lookupPkgWidgetsText(language == "nl" ? "nl" : "en")->aboutTitle(title);
}

std::string VXAbout::logoFile() {
  return (VXAssets::packageFolder("pkg_widgets") / "assets/icons/brantmoorvat.png").string();
}

void VXAbout::ON_Tap() {
  VXTracerMixin::trace(logger());
  std::shared_ptr<VXBuildVersion> provided = VXProvider::maybeOf<VXBuildVersion>(context_);
  // A default-constructed version stands in when none is provided, so the dialog still opens.
  const VXBuildVersion version = provided ? *provided : VXBuildVersion{};
  Gtk::AboutDialog dialog;
  dialog.set_program_name(title_);
  dialog.set_version(versionText(version));
  if (auto logo = logoAt(95)) dialog.set_logo(logo);
  dialog.set_copyright("© " + buildYear(version.build) + " Brantmoorvat. All rights reserved.");
  dialog.set_license_type(Gtk::LICENSE_CUSTOM);
  dialog.set_license(VXLicenseRegistry::pageText());
  // The toplevel is no window while the button is outside one; the cast then gives null and the
  // dialog gets no parent.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) dialog.set_transient_for(*window);
  dialog.set_modal(true);
  // Blocks in a nested main loop until the dialog is answered, which is why it can live on the
  // stack.
  dialog.run();
}
