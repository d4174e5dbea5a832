#pragma once

#include <gtkmm/box.h>

#include <string>

#include "pkg_state_management/vx_context.hpp"

// The package-server icon of the footer: opens the package's page on the server in the browser.
// Drawn in the theme's primary colour in light mode and in the icon colour in dark mode.
class VXPackagePage : public Gtk::Box {
 public:
  explicit VXPackagePage(const VXContext& context);

  // The page of the provided build version's package ("unknown" without one); empty when no
  // package server is set.
  static std::string pageAddress(const VXContext& context);
  void ON_Click();

 private:
  VXContext context_;
};
