#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>

#include "pkg_state_management/vx_context.hpp"

// The splash page shown while the local services start.
class EmptyPage : public Gtk::Box {
 public:
  explicit EmptyPage(std::string title);
};

// The root below the provider tree: the splash page first, then, 1 s later, the work page.
class SimpleRunnerApp : public Gtk::Box {
 public:
  using PageBuilder = std::function<Gtk::Widget*(const VXContext&)>;
  SimpleRunnerApp(const VXContext& context, std::string title, PageBuilder workPage,
                  unsigned splashMs = 1000);
  ~SimpleRunnerApp() override;

  bool ready() const { return ready_; }
  // Replaces the current page by the work page.
  void navigateTo();

 private:
  VXContext context_;
  std::string title_;
  PageBuilder workPage_;
  Gtk::Widget* page_ = nullptr;
  bool ready_ = false;
  sigc::connection timer_;
};
