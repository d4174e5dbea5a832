#include "pkg_simple_runner/simple_runner_app.hpp"

#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_locale/pkg_locale_text.hpp"
#include "pkg_locale/vx_locale_model.hpp"
#include "pkg_simple_runner/locale_language.hpp"
#include "pkg_simple_runner/route_table.hpp"
#include "pkg_simple_runner/simple_runner_page.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/theme_data.hpp"
#include "pkg_themes/vx_theme_model.hpp"
#include "pkg_widgets/pkg_widgets_text.hpp"
#include "pkg_widgets/vx_single_directory_selector_state.hpp"

EmptyPage::EmptyPage(std::string title) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  auto* bar = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL));
  bar->set_border_width(10);
  bar->get_style_context()->add_class("app-bar");
  bar->pack_start(*makeTitleRow(title), Gtk::PACK_SHRINK);
  pack_start(*bar, Gtk::PACK_SHRINK);
  auto* spinner = Gtk::manage(new Gtk::Spinner());
  spinner->set_size_request(100, 100);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  spinner->start();
  pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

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
      models_(VXConsumerState<VXLocaleModel>::create()) {
  // The theme's page background and text colours hang on this class.
  get_style_context()->add_class("vx-root");
  models_->initState();
  models_->didChangeDependencies(context_);
  rebuild_ = std::make_unique<VXRebuildRequest>(models_->notifier(), [this] { showPage(route_); });
  showPage("/empty");
  timer_ = Glib::signal_timeout().connect(
      [this] {
        ready_ = true;
        navigateTo();
        return false;
      },
      splashMs);
  show_all();
}

SimpleRunnerApp::~SimpleRunnerApp() {
  timer_.disconnect();
  rebuild_.reset();
  models_->dispose();
  navigatorKey().detach();
  // A folder selector shows the folders picked since its window opened.
  VXSingleDirectorySelectorState::forgetPicked();
}

void SimpleRunnerApp::navigateTo() { showPage(initialRoute_); }

void SimpleRunnerApp::showPage(const std::string& route) {
  // Until the work page may show, the application speaks English only.
  std::string locale = ready_ ? VXProvider::of<VXLocaleModel>(context_)->locale() : "en_US";
  // Before the locale model has settled, the system's locale may be one without texts.
  const std::string language = LocaleLanguage::languageCode(locale);
  if (language != "en" && language != "nl") locale = "nl_NL";
  const auto themes = VXProvider::of<vx::VXThemeModel>(context_);
  const bool dark = VXProvider::of<VXDarkModeModel>(context_)->mode() == ThemeMode::dark;
  const vx::ThemeData& theme = dark ? themes->dark() : themes->light();
  pageContext_ = withTexts(
      context_.provide(std::shared_ptr<vx::ThemeData>(std::shared_ptr<vx::ThemeData>(),
                                                      const_cast<vx::ThemeData*>(&theme))),
      textDelegates_, locale);
  navigatorKey().attach(pageContext_);
  Gtk::Widget* page = VXProvider::of<RouteTable>(context_)->build(route, pageContext_);
  if (page_ != nullptr) {
    remove(*page_);
    delete page_;
  }
  route_ = route;
  page_ = page;
  pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
  page_->show_all();
}
