#pragma once

#include <gtkmm/button.h>

#include <string>

#include "pkg_core/vx_build_version.hpp"
#include "pkg_state_management/vx_context.hpp"

// The maker's logo as a button; a click opens the about dialog for the application.
class VXAbout : public Gtk::Button {
 public:
  VXAbout(const VXContext& context, std::string title);

  // The year of a build text: the part before the first "-" of its second word; "1970" when it
  // has no second word.
  static std::string buildYear(const std::string& build);
  // The dialog's version line: the build text, ", " and the revision text.
  static std::string versionText(const VXBuildVersion& version);
  // "About <title>", "Over <title>" in Dutch.
  static std::string tooltipText(const std::string& title, const std::string& language);
  // The logo's file in the bundle's assets.
  static std::string logoFile();

  // Shows the dialog over the window of this button and returns when it is closed.
  void ON_Tap();

 private:
  VXContext context_;
  std::string title_;
};
