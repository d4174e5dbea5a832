#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>

#include "pkg_state_management/vx_consumer_state.hpp"
#include "pkg_state_management/vx_context.hpp"
#include "pkg_state_management/vx_rebuild_request.hpp"

class VXLocaleModel;

// The splash page shown while the local services start.
class EmptyPage : public Gtk::Box {
 public:
  explicit EmptyPage(std::string title);
};

// The root below the provider tree: the splash page first, then, 1 s later, the work page. The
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
  // The context the current page was built in.
  const VXContext& pageContext() const { return pageContext_; }
  Gtk::Widget* page() { return page_; }

  // The context with every text of a locale: the application's, the runner's and the kit's.
  static VXContext withTexts(const VXContext& context, const TextDelegates& textDelegates,
                             const std::string& locale);

 private:
  void showPage(const std::string& route);

  VXContext context_;
  std::string title_;
  TextDelegates textDelegates_;
  std::string initialRoute_;
  std::string route_ = "/empty";
  VXContext pageContext_;
  Gtk::Widget* page_ = nullptr;
  bool ready_ = false;
  sigc::connection timer_;
  std::shared_ptr<VXConsumerState<VXLocaleModel>> models_;
  std::unique_ptr<VXRebuildRequest> rebuild_;
};
