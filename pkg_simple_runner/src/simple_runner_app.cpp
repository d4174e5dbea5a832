#include "pkg_simple_runner/simple_runner_app.hpp"

#include <algorithm>
#include <vector>

#include "pkg_application_scaffold/vx_app_bar.hpp"
#include "pkg_application_scaffold/vx_scaffold.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_local_services/brew_service.hpp"
#include "pkg_local_services/local_service.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/sql_query_service.hpp"
#include "pkg_simple_runner/simple_runner_page.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_state_management/vx_provider.hpp"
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

SimpleRunnerApp::SimpleRunnerApp(const VXContext& context, std::string title,
                                 PageBuilder workPage, unsigned splashMs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(context),
      title_(std::move(title)),
      workPage_(std::move(workPage)),
      splashMs_(splashMs) {
  context_ = context_.provide(messenger_);
  messenger_->attach(overlay_);
  // Code without a context of its own (the crash handler, the notices) reaches this one.
  navigatorKey().attach(context_);
  pack_start(overlay_, Gtk::PACK_EXPAND_WIDGET);
  page_ = Gtk::manage(new EmptyPage(context_, title_));
  overlay_.add(*page_);
  show_all();
  // The window's close stops the SQL server this application started.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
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
  messenger_->detach();
  navigatorKey().detach();
}

void SimpleRunnerApp::startServices() {
  const auto splash = std::chrono::milliseconds(splashMs_);
  if (requiresSqlQuery(context_) && SqlQueryService::instance().isPresent()) {
    ready_ = false;
    std::weak_ptr<bool> alive = alive_;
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
        messenger_->showSnackBar(
            {brewUpgradeNotice(context_), std::chrono::seconds(5), VXScaffoldMessenger::kErrorRed});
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
  sqlErrorTimer_ = std::make_unique<vx::Timer>(std::chrono::seconds(1), [this, text, duration] {
    messenger_->clearSnackBars();
    messenger_->showSnackBar({text(context_), duration, VXScaffoldMessenger::kErrorRed});
  });
}

void SimpleRunnerApp::navigateTo() {
  if (page_ != nullptr) {
    overlay_.remove();
    page_ = nullptr;
  }
  page_ = workPage_(context_);
  overlay_.add(*page_);
  page_->show_all();
}

void SimpleRunnerApp::onWindowClose() {
  if (!sqlStarted_ || !requiresSqlQuery(context_)) return;
  if (!SqlQueryService::instance().isPresent()) return;
  sqlStarted_ = false;
  SqlQueryService::instance().stop([] {});
}
