#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>

#include "pkg_core/async/timer.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"
#include "pkg_state_management/vx_consumer_state.hpp"
#include "pkg_state_management/vx_context.hpp"
#include "pkg_state_management/vx_rebuild_request.hpp"

class VXLocaleModel;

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
// application that requires it and tells the user once when Homebrew has outdated packages. The
// pages are built from the provided route table in a context that holds the texts of the current
// language and the theme of the current mode; when the language changes, the page on show is built
// again (the picker is off during a run, so no run loses its page). A change of the dark mode only
// reloads the style sheet.
class SimpleRunnerApp : public Gtk::Box {
 public:
  // Adds the texts of a locale ("nl_NL", "en_US") to a context.
  using TextDelegates = std::function<VXContext(const VXContext&, const std::string&)>;
  SimpleRunnerApp(const VXContext& context, std::string title, TextDelegates textDelegates,
                  std::string initialRoute = "/runner", unsigned splashMs = 1000);
  ~SimpleRunnerApp() override;

  bool ready() const { return ready_; }
  // Replaces the current page by the work page.
  void navigateTo();
  // The window is closing: stops the SQL server when this application started it.
  void onWindowClose();

  VXScaffoldMessenger& messenger() { return *messenger_; }
  // The context the current page was built in.
  const VXContext& pageContext() const { return pageContext_; }
  Gtk::Widget* page() { return page_; }

  // The context with every text of a locale: the application's, the runner's and the kit's.
  static VXContext withTexts(const VXContext& context, const TextDelegates& textDelegates,
                             const std::string& locale);

 private:
  void showPage(const std::string& route);
  void startServices();
  void checkHomebrew();
  void showErrorSnackBar(std::string (*text)(const VXContext&), std::chrono::milliseconds duration);

  VXContext context_;
  std::string title_;
  TextDelegates textDelegates_;
  std::string initialRoute_;
  unsigned splashMs_;
  std::string route_ = "/empty";
  VXContext pageContext_;
  // Paints the theme's page background under both pages (the theme sheet's .vx-root).
  Gtk::EventBox root_;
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
  std::shared_ptr<VXConsumerState<VXLocaleModel>> models_;
  std::unique_ptr<VXRebuildRequest> rebuild_;
};
