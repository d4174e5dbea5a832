#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

// The whole application when start-up failed: a bar with the title and, centred, the message on a
// red panel as selectable white text with its web and e-mail addresses as yellow links.
class VXFailedApplication : public Gtk::Box {
 public:
  // Opens an activated link; without one the toolkit's own handler opens it.
  using LaunchUrl = std::function<void(const std::string&)>;

  VXFailedApplication(std::string title, std::string message, LaunchUrl launchUrl = nullptr);

  const std::string& title() const { return title_; }
  Gtk::Label& messageLabel() { return message_; }
  Gtk::Box& panel() { return panel_; }

 private:
  std::string title_;
  Gtk::Box bar_;
  Gtk::Label titleLabel_;
  Gtk::Box panel_;
  Gtk::Label message_;
  LaunchUrl launchUrl_;
};
