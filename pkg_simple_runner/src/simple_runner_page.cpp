/*
 * Builds the work page from an app bar, an optional form, the runner and the footer, with a
 * progress panel laid over them. Subscriptions to the event bus drive its state: busy and ready
 * events switch the busy flag, the panel and the snack bars, and progress events feed the model
 * given to the panel. The flag lives in a provider of the context, so a page built during a run
 * starts out busy. The destructor cancels the subscriptions.
 */
#include "pkg_simple_runner/simple_runner_page.hpp"

#include "pkg_application_scaffold/vx_app_bar.hpp"
#include "pkg_application_scaffold/vx_app_bar_actions_divider.hpp"
#include "pkg_application_scaffold/vx_scaffold.hpp"
#include "pkg_core_ui/widgets/vx_consumer.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_dark_mode/vx_dark_mode_toggle_button.hpp"
#include "pkg_locale/vx_locale_picker.hpp"
#include "pkg_simple_runner/busy_provider.hpp"
#include "pkg_simple_runner/header_icon.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"
#include "pkg_simple_runner/widget_builders.hpp"
#include "pkg_simple_runner/worker_progress.hpp"
#include "pkg_simple_runner/worker_runner.hpp"
#include "pkg_state_management/future_wrapper.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/vx_theme_model.hpp"

namespace {

// The divider between the header's actions, drawn again when the theme mode changes.
Gtk::Widget* makeActionsDivider(const VXContext& context) {
  return Gtk::manage(new vx::ui::VXConsumer<VXDarkModeModel>(
      context,
      [](const VXContext& ctx, const std::shared_ptr<VXDarkModeModel>& mode,
         Gtk::Widget*) -> Gtk::Widget* {
        const bool dark = mode->mode() == ThemeMode::dark;
        // Stays empty when the context has no theme model; the divider then has only the dark flag
        // to go by.
        std::optional<vx::UiColor> line;
        if (auto themes = VXProvider::maybeOf<vx::VXThemeModel>(ctx)) {
          line = dark ? themes->dark().dividerColor : themes->light().dividerColor;
        }
        return Gtk::manage(new VXAppBarActionsDivider(line, dark));
      }));
}

}  // namespace

Gtk::Widget* makeTitleRow(const std::string& title) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 20));
  row->pack_start(*Gtk::manage(new HeaderIcon(title)), Gtk::PACK_SHRINK);
  auto* label = Gtk::manage(new Gtk::Label(title));
  label->get_style_context()->add_class("title");
  row->pack_start(*label, Gtk::PACK_SHRINK);
  return row;
}

SimpleRunnerPage::SimpleRunnerPage(const VXContext& context, std::string title, FormBuilder form)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), bus_(VXProvider::of<RunnerEventBus>(context)) {
  // Counts the pages between constructor and destructor. When showPage replaces one work page by
  // another, the new one is built first, so the count goes from 1 to 2 and back to 1.
  ++liveCount_;
  // Adds the progress model, so that widgets built from this context find the one the event
  // handlers write to.
  context_ = context.provide(model_);
  // The handlers capture this, so the ids are kept for the destructor to cancel.
  subscriptions_.push_back(bus_->on<BusyEvent>([this](const BusyEvent&) { _ON_BusyEvent(); }));
  subscriptions_.push_back(
      bus_->on<ReadyEvent>([this](const ReadyEvent& e) { _ON_ReadyEvent(e.outcome); }));
  subscriptions_.push_back(
      bus_->on<ProgressEvent>([this](const ProgressEvent& e) { _ON_ProgressEvent(e); }));

  auto appBar = [title](const VXContext& ctx) -> Gtk::Widget* {
    std::vector<VXAppBar::Builder> actions;
    // The widgets exist before the bar asks for them: each builder only hands over its own and
    // makes no second one. Two widgets give a list of three actions, with the divider in the
    // middle.
    for (auto* widget : headerWidgets(VXAppBar::actionContext(ctx))) {
      if (!actions.empty()) {
        actions.push_back([](const VXContext& c) -> Gtk::Widget* { return makeActionsDivider(c); });
      }
      actions.push_back([widget](const VXContext&) { return widget; });
    }
    return Gtk::manage(new VXAppBar(
        ctx, [title](const VXContext&) { return makeTitleRow(title); }, actions));
  };
  auto body = [this, title, form](const VXContext& ctx) -> Gtk::Widget* {
    auto* overlay = Gtk::manage(new Gtk::Overlay());
    auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    // Both a missing form builder and one that returns null leave the page without a form.
    if (auto* formWidget = form ? form(ctx) : nullptr) {
      formWidget->set_hexpand(true);
      content->pack_start(*formWidget, Gtk::PACK_SHRINK);
    }
    // A page rebuilt during a run has missed the BusyEvent, so the runner and the panel take their
    // first state from the provider.
    const bool busy = VXProvider::of<BusyProvider>(ctx)->busy();
    runner_ = Gtk::manage(new WorkerRunner(ctx, busy));
    runner_->set_margin_start(10);
    runner_->set_margin_end(10);
    content->pack_start(*runner_, Gtk::PACK_EXPAND_WIDGET);
    // The footer takes the page's bottom strip, 50 high, below the runner. Not an overlay layer:
    // GTK 3 shows no tooltips for the children of an overlay's upper layers.
    Gtk::Widget* footer = footerWidgets(ctx, title);
    // 40 plus the footer's bottom margin of 10 gives the strip of 50.
    footer->set_size_request(-1, 40);
    content->pack_start(*footer, Gtk::PACK_SHRINK);
    overlay->add(*content);
    progress_ = Gtk::manage(new WorkerProgress(ctx, *model_));
    // Only the busy state shows the panel, never a show_all of the page.
    progress_->set_no_show_all(true);
    progress_->set_visible(busy);
    overlay->add_overlay(*progress_);
    return overlay;
  };
  auto* scaffold = Gtk::manage(new VXScaffold(context_, appBar, body));
  pack_start(*scaffold, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

SimpleRunnerPage::~SimpleRunnerPage() {
  --liveCount_;
  *alive_ = false;
  // The bus is shared through the context and can outlive the page; a handler left on it would
  // then use a deleted page.
  for (auto id : subscriptions_) bus_->cancel(id);
}

std::vector<Gtk::Widget*> SimpleRunnerPage::headerWidgets(const VXContext& context) {
  // Built again whenever a run starts or ends: the language stays as it is while busy.
  auto* pickers = Gtk::manage(new vx::ui::VXConsumer<BusyProvider>(
      context,
      [](const VXContext& ctx, const std::shared_ptr<BusyProvider>& busy,
         Gtk::Widget*) -> Gtk::Widget* {
        auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 20));
        // The application's builder is called again for each rebuild of the row, not once per
        // page.
        if (auto builder = VXProvider::maybeOf<HeaderWidgetsBuilder>(ctx);
            builder && builder->build) {
          if (auto* extra = builder->build(ctx)) row->pack_start(*extra, Gtk::PACK_SHRINK);
        }
        row->pack_start(*Gtk::manage(new VXLocalePicker(ctx, false, busy->busy(), "userlocale")),
                        Gtk::PACK_SHRINK);
        row->show_all();
        return row;
      }));
  return {pickers, Gtk::manage(new VXDarkModeToggleButton(context, 24))};
}

// The flag and the panel change at once, while setting the model to 1 of 1 is left to
// futureWrapper. The page may be gone by then, for instance replaced by showPage, so alive_ is
// tested before a member is used.
void SimpleRunnerPage::_ON_BusyEvent() {
  VXProvider::of<BusyProvider>(context_)->setBusy(true);
  progress_->show();
  if (auto messenger = VXProvider::maybeOf<VXScaffoldMessenger>(context_)) {
    messenger->clearSnackBars();
  }
  std::weak_ptr<bool> alive = alive_;
  futureWrapper([this, alive] {
    if (auto t = alive.lock(); !t || !*t) return;
    model_->setCurrent(1);
    model_->setTotal(1);
  });
}

// Split in the same way as the busy event, with outcome captured by value for the later call. Each
// of the four outcomes clears the older notices and shows its own for 15 seconds; errors and
// aborted runs show it in red.
void SimpleRunnerPage::_ON_ReadyEvent(RunOutcome outcome) {
  VXProvider::of<BusyProvider>(context_)->setBusy(false);
  progress_->hide();
  std::weak_ptr<bool> alive = alive_;
  futureWrapper([this, alive, outcome] {
    if (auto t = alive.lock(); !t || !*t) return;
    model_->setCurrent(1);
    model_->setTotal(1);
    if (auto messenger = VXProvider::maybeOf<VXScaffoldMessenger>(context_)) {
      const SimpleRunnerText& texts = SimpleRunnerText::of(context_);
      messenger->clearSnackBars();
      // A run with errors does not end on a plain "ready": the notice says what the log says.
      switch (outcome) {
        case RunOutcome::ok:
          messenger->showSnackBar({texts.ready() + "...", std::chrono::seconds(15)});
          break;
        case RunOutcome::warnings:
          messenger->showSnackBar({texts.readyWithWarnings(), std::chrono::seconds(15)});
          break;
        case RunOutcome::errors:
          messenger->showSnackBar(
              {texts.readyWithErrors(), std::chrono::seconds(15), VXScaffoldMessenger::kErrorRed});
          break;
        case RunOutcome::aborted:
          messenger->showSnackBar(
              {texts.aborted(), std::chrono::seconds(15), VXScaffoldMessenger::kErrorRed});
          break;
      }
    }
  });
}

void SimpleRunnerPage::_ON_ProgressEvent(const ProgressEvent& event) {
  model_->setCurrent(event.current);
  model_->setTotal(event.total);
}
