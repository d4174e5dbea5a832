#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <string>

#include "pkg_core/vx_build_version.hpp"
#include "pkg_state_management/vx_context.hpp"
#include "pkg_widgets/vx_package_version.hpp"

// The build, revision and version of the running program in one grey line, followed by the
// package-server check. A VXBuildVersion must be provided above it.
class VXBuildVersionText : public Gtk::Box {
 public:
  explicit VXBuildVersionText(const VXContext& context, bool flag = false,
                              VXPackageVersionSchedule::Check check = {});

  // The three texts joined by " • ".
  static std::string lineText(const VXBuildVersion& version);
  Gtk::Label& label() { return label_; }
  VXPackageVersion& packageVersion() { return *packageVersion_; }

 private:
  Gtk::Label label_;
  VXPackageVersion* packageVersion_ = nullptr;
};
