#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pkg_core/vx_build_version.hpp"
#include "pkg_local_services/local_service.hpp"
#include "pkg_simple_runner/form_parameters_provider.hpp"
#include "pkg_simple_runner/simple_runner_page.hpp"
#include "pkg_simple_runner/worker.hpp"

// A call on the window manager's channel; `done` runs with the reply once it has come (or at
// once when there is no window manager).
using WindowManagerCall = std::function<void(const std::string& method, const nlohmann::json& args,
                                             std::function<void()> done)>;

// What an application hands to the runner.
struct SimpleRunnerOptions {
  std::string title;
  SimpleRunnerPage::FormBuilder form;
  Worker worker;
  std::vector<LocalService> requiredServices;
  // Belongs to the application: the runner never disposes it.
  std::shared_ptr<FormParametersProvider> formModel;
  VXBuildVersion buildVersion;
  // Adds the application's texts for a locale ("nl_NL", "en_US") to the context.
  std::function<VXContext(const VXContext&, const std::string&)> textDelegates;
  // The program window's manager; without one the window is left as it is.
  WindowManagerCall windowManager;
  // The splash page's time on screen.
  unsigned splashMs = 1000;
};

// Prepares the process (window options, colour tables, logging, licence entry), checks the
// required tools, builds the application-wide providers and returns the root control: the
// failure screen when a tool is missing, else the root application.
Gtk::Widget* simpleRunner(SimpleRunnerOptions options);

// The window options the runner asks for: the title, at least 1280 x 720, in the task bar, with a
// normal title bar; once the window is ready its size is set, then it is shown and focused.
void initWindow(const WindowManagerCall& windowManager, const std::string& title);

// The application's own entry on the about box's licence page; its year is the build's.
void initLicense(const VXBuildVersion& buildVersion);
