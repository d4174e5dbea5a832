#include "pkg_simple_runner/simple_runner.hpp"

#include "pkg_application_scaffold/vx_failed_application.hpp"
#include "pkg_application_scaffold/vx_scaffold_model.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/local_services.hpp"
#include "pkg_locale/vx_locale_model.hpp"
#include "pkg_simple_runner/busy_provider.hpp"
#include "pkg_simple_runner/can_forward_to_provider.hpp"
#include "pkg_simple_runner/feedback_data.hpp"
#include "pkg_simple_runner/feedback_root.hpp"
#include "pkg_simple_runner/footer_provider.hpp"
#include "pkg_simple_runner/global_error_handler.hpp"
#include "pkg_simple_runner/header_provider.hpp"
#include "pkg_simple_runner/my_form_is_valid_provider.hpp"
#include "pkg_simple_runner/queue_provider.hpp"
#include "pkg_simple_runner/runner_event_bus.hpp"
#include "pkg_simple_runner/simple_runner_app.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/widget_builders.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/vx_theme_model.hpp"
#include "pkg_themes/vx_theme_sheet.hpp"

namespace {

// The style sheet lives as long as the process shows the window.
vx::VXThemeSheet& themeSheet() {
  static vx::VXThemeSheet sheet;
  return sheet;
}

}  // namespace

Gtk::Widget* simpleRunner(SimpleRunnerOptions options) {
  // The debug print is silenced: a failed crash mail leaves only the console lines.
  GlobalErrorHandler::install({.build = options.buildVersion});
  try {
    LocalServices::require(options.requiredServices);
  } catch (const LocalServiceNotPresentException& e) {
    return Gtk::manage(new VXFailedApplication(options.title, e.what()));
  }

  auto locale = std::make_shared<VXLocaleModel>();
  locale->initLocale();
  auto darkMode = std::make_shared<VXDarkModeModel>(ThemeMode::light);
  darkMode->load();
  auto themes = std::make_shared<vx::VXThemeModel>();
  themeSheet().load(darkMode->mode() == ThemeMode::dark ? themes->dark() : themes->light());
  std::weak_ptr<VXDarkModeModel> weakMode = darkMode;
  std::weak_ptr<vx::VXThemeModel> weakThemes = themes;
  darkMode->addListener([weakMode, weakThemes] {
    auto mode = weakMode.lock();
    auto model = weakThemes.lock();
    if (mode && model) {
      themeSheet().load(mode->mode() == ThemeMode::dark ? model->dark() : model->light());
    }
  });

  const SimpleRunnerText& texts = lookupSimpleRunnerText(locale->locale());
  VXContext context =
      VXContext()
          .provide(std::make_shared<FeedbackData>())
          .provide(std::make_shared<HeaderProvider>())
          .provide(std::make_shared<FooterProvider>())
          .provide(std::make_shared<QueueProvider>())
          .provide(std::make_shared<BusyProvider>())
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
          .provide(std::shared_ptr<SimpleRunnerText>(std::shared_ptr<SimpleRunnerText>(),
                                                     const_cast<SimpleRunnerText*>(&texts)));
  if (options.textDelegates) context = options.textDelegates(context, locale->locale());
  auto form = options.form;
  auto title = options.title;
  return wrapInFeedbackRoot(context, *Gtk::manage(new SimpleRunnerApp(
      context, title,
      [title, form](const VXContext& ctx) -> Gtk::Widget* {
        return Gtk::manage(new SimpleRunnerPage(ctx, title, form));
      },
      options.splashMs)));
}
