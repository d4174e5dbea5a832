#pragma once

#include <gtkmm/box.h>

#include <chrono>
#include <memory>

#include "pkg_core/vx_build_version.hpp"
#include "pkg_state_management/vx_context.hpp"
#include "pkg_widgets/vx_package_version_schedule.hpp"

// What follows the build-version line: after the package-server check, a blinking
// "Download <version>" link to the package's page, or a red error icon when the check failed,
// or nothing.
class VXPackageVersion : public Gtk::Box {
 public:
  // Without a check of its own it runs the check of the running program.
  explicit VXPackageVersion(const VXContext& context, VXPackageVersionSchedule::Check check = {},
                            std::chrono::milliseconds delay = std::chrono::seconds(5));

  // Shows the outcome of one check; the link wins over the error icon.
  void show(const VXPackageVersionState& state);

  const VXBuildVersion& buildVersion() const { return buildVersion_; }
  Gtk::Widget* link() { return link_; }
  Gtk::Widget* errorIcon() { return errorIcon_; }
  // Opens the link's address (what a click on the link does).
  void ON_DownloadClick();

 private:
  VXContext context_;
  VXBuildVersion buildVersion_;
  VXPackageVersionState state_;
  Gtk::Widget* link_ = nullptr;
  Gtk::Widget* errorIcon_ = nullptr;
  std::unique_ptr<VXPackageVersionSchedule> schedule_;
};
