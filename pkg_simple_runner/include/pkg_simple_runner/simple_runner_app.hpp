#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>

#include "pkg_core/async/timer.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"
#include "pkg_state_management/vx_context.hpp"

class VXTetrisAnimation;

// The splash page shown while the local services start: the title in the app bar and the
// falling blocks in the middle.
class EmptyPage : public Gtk::Box {
 public:
  EmptyPage(const VXContext& context, std::string title);
  VXTetrisAnimation* animation() { return animation_; }

 private:
  VXTetrisAnimation* animation_ = nullptr;
};

// The root below the provider tree: the splash page first, then, once the local services have
// started, the work page; snack bars and toasts show over both. Starts the SQL server for an
// application that requires it and tells the user once when Homebrew has outdated packages.
class SimpleRunnerApp : public Gtk::Box {
 public:
  using PageBuilder = std::function<Gtk::Widget*(const VXContext&)>;
  SimpleRunnerApp(const VXContext& context, std::string title, PageBuilder workPage,
                  unsigned splashMs = 1000);
  ~SimpleRunnerApp() override;

  bool ready() const { return ready_; }
  // Replaces the current page by the work page.
  void navigateTo();
  // The window is closing: stops the SQL server when this application started it.
  void onWindowClose();

  VXScaffoldMessenger& messenger() { return *messenger_; }
  Gtk::Widget* page() { return page_; }

 private:
  void startServices();
  void checkHomebrew();
  void showErrorSnackBar(std::string (*text)(const VXContext&), std::chrono::milliseconds duration);

  VXContext context_;
  std::string title_;
  PageBuilder workPage_;
  unsigned splashMs_;
  Gtk::Overlay overlay_;
  std::shared_ptr<VXScaffoldMessenger> messenger_ = std::make_shared<VXScaffoldMessenger>();
  Gtk::Widget* page_ = nullptr;
  bool ready_ = false;
  bool sqlStarted_ = false;
  bool closeHooked_ = false;
  std::unique_ptr<vx::Timer> startTimer_;
  std::unique_ptr<vx::Timer> brewTimer_;
  std::unique_ptr<vx::Timer> sqlErrorTimer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
