#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pkg_core/vx_build_version.hpp"
#include "pkg_local_services/local_service.hpp"
#include "pkg_simple_runner/form_parameters_provider.hpp"
#include "pkg_simple_runner/simple_runner_page.hpp"
#include "pkg_simple_runner/worker.hpp"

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
  // The splash page's time on screen.
  unsigned splashMs = 1000;
};

// Checks the required tools, builds the application-wide providers and returns the root
// control: the failure screen when a tool is missing, else the root application.
Gtk::Widget* simpleRunner(SimpleRunnerOptions options);
