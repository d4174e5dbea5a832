/*
 * Starts the application and returns its root widget. Error handling comes first, then the window,
 * colours, logging and licence; a missing local service ends the start with a failure page.
 * Otherwise the models, providers and routes go into one context, which the root application and
 * its pages share and look up by type. The start does not wait for the window manager's answers.
 */
#include "pkg_simple_runner/simple_runner.hpp"

#include "pkg_application_scaffold/vx_failed_application.hpp"
#include "pkg_application_scaffold/vx_scaffold_model.hpp"
#include "pkg_colors/color_table.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_core_ui/vx_user_file_problem.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/local_services.hpp"
#include "pkg_locale/vx_locale_model.hpp"
#include "pkg_simple_runner/application_impl.hpp"
#include "pkg_simple_runner/busy_provider.hpp"
#include "pkg_simple_runner/can_forward_to_provider.hpp"
#include "pkg_simple_runner/feedback_data.hpp"
#include "pkg_simple_runner/feedback_root.hpp"
#include "pkg_simple_runner/footer_provider.hpp"
#include "pkg_simple_runner/global_error_handler.hpp"
#include "pkg_simple_runner/header_provider.hpp"
#include "pkg_simple_runner/my_form_is_valid_provider.hpp"
#include "pkg_simple_runner/queue_provider.hpp"
#include "pkg_simple_runner/route_table.hpp"
#include "pkg_simple_runner/runner_event_bus.hpp"
#include "pkg_simple_runner/runner_logging.hpp"
#include "pkg_simple_runner/simple_runner_app.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/widget_builders.hpp"
#include "pkg_sql_socket_connection/sql_application_ports.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/vx_theme_model.hpp"
#include "pkg_themes/vx_theme_sheet.hpp"
#include "pkg_widgets/vx_about.hpp"
#include "pkg_widgets/vx_license_registry.hpp"

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

// The style sheet lives as long as the process shows the window.
vx::VXThemeSheet& themeSheet() {
  static vx::VXThemeSheet sheet;
  return sheet;
}

}  // namespace

// Does nothing without a window manager. The steps are chained through callbacks, each started
// when the one before reports back: size, minimum size, show, focus. The window is thus sized
// before it is shown.
void initWindow(const WindowManagerCall& windowManager, const std::string& title) {
  if (!windowManager) return;
  const nlohmann::json size = {{"width", kWindowWidth}, {"height", kWindowHeight}};
  const nlohmann::json options = {
      {"title", title}, {"minimumSize", size}, {"skipTaskbar", false}, {"titleBarStyle", "normal"}};
  // Not awaited by the start-up: it goes on while the window gets ready.
  windowManager("waitUntilReadyToShow", options, [windowManager, size] {
    // The callable and the size are captured by value, because these callbacks may run after
    // initWindow has returned.
    windowManager("setSize", size, [windowManager, size] {
      windowManager("setMinimumSize", size, [windowManager] {
        windowManager("show", nullptr, [windowManager] { windowManager("focus", nullptr, [] {}); });
      });
    });
  });
}

void initLicense(const VXBuildVersion& buildVersion) {
  // The licence is filed under the package's own name, with the year taken from the build value.
  VXLicenseRegistry::addLicense(
      {{buildVersion.packageName},
       "Copyright (c) " + VXAbout::buildYear(buildVersion.build) +
           " Brantmoorvat. All rights reserved. Licensed for the use of its customer only."});
}

Gtk::Widget* simpleRunner(SimpleRunnerOptions options) {
  // The debug print is silenced: a failed crash mail leaves only the console lines.
  GlobalErrorHandler::install({.build = options.buildVersion});
  initWindow(options.windowManager, options.title);
  vx::colorsInit();
  RunnerLogging::initLogging();
  initLicense(options.buildVersion);

  try {
    // Checked before the models and the context are made, so the failure page does without them:
    // it gets only the title and the exception's text.
    LocalServices::require(options.requiredServices);
  } catch (const LocalServiceNotPresentException& e) {
    return Gtk::manage(new VXFailedApplication(options.title, e.what()));
  }

  auto locale = std::make_shared<VXLocaleModel>();
  auto darkMode = std::make_shared<VXDarkModeModel>(ThemeMode::light);
  // Preferences that cannot be read (a folder in the file's place, no permission) leave the
  // defaults in use; the user is told which file and what to do.
  darkMode->load().catchError([](std::exception_ptr error) {
    reportPreferenceProblem(UserFileTask::readPreferences, error);
  });
  auto themes = std::make_shared<vx::VXThemeModel>();
  // The first load uses the mode as it stands now; later changes arrive through the listener
  // below.
  themeSheet().load(darkMode->mode() == ThemeMode::dark ? themes->dark() : themes->light());
  // darkMode holds on to its listener, so a strong pointer to itself in the capture would keep it
  // alive forever. With weak ones, a call after either model is gone does nothing.
  std::weak_ptr<VXDarkModeModel> weakMode = darkMode;
  std::weak_ptr<vx::VXThemeModel> weakThemes = themes;
  darkMode->addListener([weakMode, weakThemes] {
    auto mode = weakMode.lock();
    auto model = weakThemes.lock();
    if (mode && model) {
      themeSheet().load(mode->mode() == ThemeMode::dark ? model->dark() : model->light());
    }
  });

  auto title = options.title;
  auto form = options.form;
  auto routes = std::make_shared<RouteTable>();
  // The names must match the ones SimpleRunnerApp uses: "/empty" during the start and "/runner",
  // given below as the initial route; RouteTable::build throws for a name that is not in the
  // table. Title and form are captured by value, as a builder runs again for each new page, after
  // options is gone.
  routes->routes["/runner"] = [title, form](const VXContext& ctx) -> Gtk::Widget* {
    return Gtk::manage(new SimpleRunnerPage(ctx, title, form));
  };
  routes->routes["/empty"] = [title](const VXContext& ctx) -> Gtk::Widget* {
    return Gtk::manage(new EmptyPage(ctx, title));
  };

  // Each provide returns a context with one more value, so the result of the chain is what must be
  // kept. The instances are made once here, which lets state such as the busy flag survive when a
  // page is replaced.
  const VXContext context =
      VXContext()
          .provide(std::shared_ptr<IApplication>(std::make_shared<ApplicationImpl>()))
          .provide(std::make_shared<FeedbackData>())
          .provide(std::make_shared<HeaderProvider>())
          .provide(std::make_shared<FooterProvider>())
          .provide(std::make_shared<QueueProvider>())
          .provide(std::make_shared<BusyProvider>())
          .provide(std::make_shared<SqlApplicationPorts>(SqlApplicationPorts::example))
          .provide(std::make_shared<std::vector<LocalService>>(options.requiredServices))
          .provide(std::make_shared<HeaderWidgetsBuilder>())
          .provide(std::make_shared<FooterWidgetsBuilder>())
          .provide(std::make_shared<MyFormIsValidProvider>())
          .provide(std::make_shared<CanForwardToProvider>())
          .provide(options.formModel)
          .provide(locale)
          .provide(std::make_shared<VXScaffoldModel>())
          .provide(darkMode)
          .provide(themes)
          .provide(std::make_shared<VXBuildVersion>(options.buildVersion))
          .provide(std::make_shared<RunnerEventBus>())
          .provide(std::make_shared<Worker>(options.worker))
          .provide(routes);
  // The stored language is read through the application object, found by the navigator's key;
  // the root application attaches its own context once it builds a page.
  navigatorKey().attach(context);
  locale->initLocale();
  return wrapInFeedbackRoot(
      context, *Gtk::manage(new SimpleRunnerApp(context, title, options.textDelegates, "/runner",
                                                options.splashMs)));
}
