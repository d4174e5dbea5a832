/*
 * Hosts one page at a time and decides when the work page may replace the splash page. The
 * constructor shows "/empty" and starts the services; a started SQL server, or else a timer, sets
 * ready_ and leads to the initial route. Pages are swapped in showPage, which picks language and
 * theme, puts them in a context and builds the route's page with it. A change in the locale model
 * runs it again for the current route. Closing the window stops the server.
 */
#include "pkg_simple_runner/simple_runner_app.hpp"

#include <algorithm>
#include <vector>

#include "pkg_application_scaffold/vx_app_bar.hpp"
#include "pkg_application_scaffold/vx_scaffold.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_local_services/brew_service.hpp"
#include "pkg_local_services/local_service.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/sql_query_service.hpp"
#include "pkg_locale/pkg_locale_text.hpp"
#include "pkg_locale/vx_locale_model.hpp"
#include "pkg_simple_runner/locale_language.hpp"
#include "pkg_simple_runner/route_table.hpp"
#include "pkg_simple_runner/simple_runner_page.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/user_notice.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/theme_data.hpp"
#include "pkg_themes/vx_theme_model.hpp"
#include "pkg_widgets/pkg_widgets_text.hpp"
#include "pkg_widgets/vx_single_directory_selector_state.hpp"
#include "pkg_widgets/vx_tetris_animation.hpp"

namespace {

vx::Logger& logger() { return vx::Logger::get("SimpleRunnerApp"); }

bool requiresSqlQuery(const VXContext& context) {
  auto tools = VXProvider::maybeOf<std::vector<LocalService>>(context);
  return tools && std::find(tools->begin(), tools->end(), LocalService::sqlQuery) != tools->end();
}

std::string sqlStartError(const VXContext& context) {
  return SimpleRunnerText::of(context).sqlStartError();
}

std::string brewUpgradeNotice(const VXContext& context) {
  return SimpleRunnerText::of(context).brewUpgradeNotice();
}

}  // namespace

EmptyPage::EmptyPage(const VXContext& context, std::string title)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("splash-page");
  auto appBar = [title](const VXContext& ctx) -> Gtk::Widget* {
    return Gtk::manage(
        new VXAppBar(ctx, [title](const VXContext&) { return makeTitleRow(title); }));
  };
  auto body = [this](const VXContext&) -> Gtk::Widget* {
    animation_ = Gtk::manage(new VXTetrisAnimation());
    animation_->set_halign(Gtk::ALIGN_CENTER);
    animation_->set_valign(Gtk::ALIGN_CENTER);
    return animation_;
  };
  pack_start(*Gtk::manage(new VXScaffold(context, appBar, body)), Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// The runner texts are handed over without ownership: the shared_ptr has an empty owner and never
// deletes, so the looked-up object must outlive the context. Language "nl" gives the Dutch package
// texts, any other the English ones. The application's delegates run last, on a context that
// already holds these texts.
VXContext SimpleRunnerApp::withTexts(const VXContext& context, const TextDelegates& textDelegates,
                                     const std::string& locale) {
  const SimpleRunnerText& runnerTexts = lookupSimpleRunnerText(locale);
  const bool dutch = LocaleLanguage::languageCode(locale) == "nl";
  VXContext texts =
      context
          .provide(std::shared_ptr<SimpleRunnerText>(std::shared_ptr<SimpleRunnerText>(),
                                                     const_cast<SimpleRunnerText*>(&runnerTexts)))
          .provide(dutch ? std::shared_ptr<PkgLocaleText>(std::make_shared<PkgLocaleTextNl>())
                         : std::shared_ptr<PkgLocaleText>(std::make_shared<PkgLocaleTextEn>()))
          .provide(lookupPkgWidgetsText(locale));
  return textDelegates ? textDelegates(texts, locale) : texts;
}

SimpleRunnerApp::SimpleRunnerApp(const VXContext& context, std::string title,
                                 TextDelegates textDelegates, std::string initialRoute,
                                 unsigned splashMs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(context),
      title_(std::move(title)),
      textDelegates_(std::move(textDelegates)),
      initialRoute_(std::move(initialRoute)),
      splashMs_(splashMs),
      models_(VXConsumerState<VXLocaleModel>::create()) {
  // Added first, so that the contexts derived from this one in showPage also carry the messenger.
  context_ = context_.provide(messenger_);
  messenger_->attach(overlay_);
  // Code without a context of its own (the crash handler, the notices) reaches this one until a
  // page is built; then the page's context, which holds the texts.
  navigatorKey().attach(context_);
  // A user's file that cannot be stored (preferences, a run's log) becomes a notice here.
  UserNotice::installFileProblemHandler();
  root_.get_style_context()->add_class("vx-root");
  root_.add(overlay_);
  pack_start(root_, Gtk::PACK_EXPAND_WIDGET);
  models_->initState();
  models_->didChangeDependencies(context_);
  // A page gets its texts through the context it is built with, so a change in the locale model
  // needs the page built anew.
  rebuild_ = std::make_unique<VXRebuildRequest>(models_->notifier(), [this] { showPage(route_); });
  showPage("/empty");
  show_all();
  // The window's close stops the SQL server this application started.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    // get_toplevel gives a real window only once this widget sits in one, and the signal can fire
    // more than once; closeHooked_ keeps it to one handler. Returning false from that handler lets
    // the window close.
    if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel()); window && !closeHooked_) {
      closeHooked_ = true;
      window->signal_delete_event().connect([this](GdkEventAny*) {
        onWindowClose();
        return false;
      });
    }
  });
  startServices();
  checkHomebrew();
}

SimpleRunnerApp::~SimpleRunnerApp() {
  *alive_ = false;
  // It watches the notifier of models_, so it goes before models_ is disposed.
  rebuild_.reset();
  models_->dispose();
  messenger_->detach();
  UserNotice::removeFileProblemHandler();
  navigatorKey().detach();
  // A folder selector shows the folders picked since its window opened.
  VXSingleDirectorySelectorState::forgetPicked();
}

// With SQL required and present, the server's start decides when the work page appears, and the
// splash time is not used. In the other case the timer alone decides.
void SimpleRunnerApp::startServices() {
  const auto splash = std::chrono::milliseconds(splashMs_);
  if (requiresSqlQuery(context_) && SqlQueryService::instance().isPresent()) {
    ready_ = false;
    std::weak_ptr<bool> alive = alive_;
    // The callback can come after this object is destroyed; alive_ tells it so before a member is
    // touched. A pid of 0 or less counts as a failed start: the splash page stays, with an error
    // notice for 99 seconds.
    SqlQueryService::instance().start([this, alive](int pid) {
      if (auto a = alive.lock(); !a || !*a) return;
      sqlStarted_ = pid > 0;
      ready_ = pid > 0;
      if (ready_) {
        navigateTo();
      } else {
        showErrorSnackBar(sqlStartError, std::chrono::seconds(99));
      }
    });
    return;
  }
  startTimer_ = std::make_unique<vx::Timer>(splash, [this] {
    ready_ = true;
    navigateTo();
  });
}

void SimpleRunnerApp::checkHomebrew() {
  try {
    BrewService& brew = BrewService::instance();
    if (brew.isPresent() && brew.hasOutdatedFormulae()) {
      brewTimer_ = std::make_unique<vx::Timer>(std::chrono::seconds(1), [this] {
        messenger_->clearSnackBars();
        messenger_->showSnackBar({brewUpgradeNotice(pageContext_), std::chrono::seconds(5),
                                  VXScaffoldMessenger::kErrorRed});
      });
    }
  } catch (const LocalServiceNotPresentException&) {
    // No Homebrew: nothing to tell.
  } catch (const std::exception& e) {
    logger().warning(std::string("Homebrew check: ") + e.what());
  }
}

void SimpleRunnerApp::showErrorSnackBar(std::string (*text)(const VXContext&),
                                        std::chrono::milliseconds duration) {
  // The text comes as a function and is called when the timer fires, so it uses the page context
  // of that moment. A second call replaces the timer.
  sqlErrorTimer_ = std::make_unique<vx::Timer>(std::chrono::seconds(1), [this, text, duration] {
    messenger_->clearSnackBars();
    messenger_->showSnackBar({text(pageContext_), duration, VXScaffoldMessenger::kErrorRed});
  });
}

void SimpleRunnerApp::navigateTo() { showPage(initialRoute_); }

void SimpleRunnerApp::showPage(const std::string& route) {
  // Until the work page may show, the application speaks English only.
  std::string locale = ready_ ? VXProvider::of<VXLocaleModel>(context_)->locale() : "en_US";
  // Before the locale model has settled, the system's locale may be one without texts.
  const std::string language = LocaleLanguage::languageCode(locale);
  // A locale such as "de_DE" becomes "nl_NL" here, so that the page has texts for it.
  if (language != "en" && language != "nl") locale = "nl_NL";
  const auto themes = VXProvider::of<vx::VXThemeModel>(context_);
  const bool dark = VXProvider::of<VXDarkModeModel>(context_)->mode() == ThemeMode::dark;
  const vx::ThemeData& theme = dark ? themes->dark() : themes->light();
  // Derived from context_, not from the previous pageContext_, so themes and texts of earlier
  // pages do not pile up.
  pageContext_ =
      withTexts(context_.provide(std::shared_ptr<vx::ThemeData>(
                    std::shared_ptr<vx::ThemeData>(), const_cast<vx::ThemeData*>(&theme))),
                textDelegates_, locale);
  navigatorKey().attach(pageContext_);
  // Built while the old page is still in place: an unknown route throws here and leaves that page
  // on screen.
  Gtk::Widget* page = VXProvider::of<RouteTable>(context_)->build(route, pageContext_);
  if (page_ != nullptr) {
    // A removed child is not deleted by its container, managed or not: the old page, its
    // controllers and their subscriptions to the event bus end here.
    Gtk::Widget* old = page_;
    page_ = nullptr;
    overlay_.remove();
    delete old;
  }
  route_ = route;
  page_ = page;
  overlay_.add(*page_);
  page_->show_all();
}

void SimpleRunnerApp::onWindowClose() {
  // sqlStarted_ is true only after a start that reported a positive pid; without one no stop is
  // sent. It is cleared before the stop, so a second close does not send another, and the empty
  // callback means the result is not awaited.
  if (!sqlStarted_ || !requiresSqlQuery(context_)) return;
  if (!SqlQueryService::instance().isPresent()) return;
  sqlStarted_ = false;
  SqlQueryService::instance().stop([] {});
}
