/*
 * Builds the strip at the bottom of the work page, with a group of controls on the left and the
 * build version on the right. A FooterProvider in the context can switch off parts of it; the
 * about box stays.
 */
#include "pkg_simple_runner/feedback_button.hpp"
#include "pkg_simple_runner/footer_provider.hpp"
#include "pkg_simple_runner/simple_runner_page.hpp"
#include "pkg_simple_runner/widget_builders.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/vx_about.hpp"
#include "pkg_widgets/vx_build_version_text.hpp"
#include "pkg_widgets/vx_package_page.hpp"

// Two groups over the bottom edge of the page: the about box, the package page, the feedback
// button and the application's own controls 20 from the left; the build version 20 from the
// right. Both 10 from the bottom.
Gtk::Widget* SimpleRunnerPage::footerWidgets(const VXContext& context, const std::string& title) {
  // Without a provider the pointer is null and each test of it below lets its part through, so the
  // full footer is shown.
  auto switches = VXProvider::maybeOf<FooterProvider>(context);
  auto* footer = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL));
  footer->set_name("footer");
  footer->set_valign(Gtk::ALIGN_END);
  footer->set_margin_start(20);
  footer->set_margin_end(20);
  footer->set_margin_bottom(10);

  auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10));
  buttons->set_name("footer-buttons");
  buttons->set_valign(Gtk::ALIGN_CENTER);
  buttons->pack_start(*Gtk::manage(new VXAbout(context, title)), Gtk::PACK_SHRINK);
  if (!switches || switches->showVersionCheck) {
    buttons->pack_start(*Gtk::manage(new VXPackagePage(context)), Gtk::PACK_SHRINK);
  }
  if (!switches || switches->showFeedback) {
    buttons->pack_start(*Gtk::manage(new FeedbackButton(context)), Gtk::PACK_SHRINK);
  }
  // The builder may be present without a function, or its function may return null; in both cases
  // nothing is added.
  if (auto builder = VXProvider::maybeOf<FooterWidgetsBuilder>(context);
      builder && builder->build) {
    if (auto* extra = builder->build(context)) buttons->pack_start(*extra, Gtk::PACK_SHRINK);
  }
  footer->pack_start(*buttons, Gtk::PACK_SHRINK);

  if (!switches || switches->showVersion) {
    auto* version = Gtk::manage(new VXBuildVersionText(context, true));
    version->set_name("footer-version");
    version->set_valign(Gtk::ALIGN_CENTER);
    // pack_end puts it against the right end, whatever the width of the left group.
    footer->pack_end(*version, Gtk::PACK_SHRINK);
  }
  footer->show_all();
  return footer;
}
