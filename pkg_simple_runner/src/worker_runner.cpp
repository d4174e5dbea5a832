#include "pkg_simple_runner/worker_runner.hpp"

#include "pkg_application_scaffold/vx_custom_scroll_behavior.hpp"
#include "pkg_simple_runner/busy_provider.hpp"
#include "pkg_simple_runner/form_parameters_provider.hpp"
#include "pkg_simple_runner/my_form_is_valid_provider.hpp"
#include "pkg_simple_runner/queue_provider.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/vx_filled_button.hpp"
#include "pkg_widgets/vx_log_viewer.hpp"

namespace {

// While busy only the tail of the log is kept on screen.
constexpr double kBusyLines = 100;
const vx::UiColor kStartGreen{1.0, 0x19 / 255.0, 0x87 / 255.0, 0x54 / 255.0};

}  // namespace

WorkerRunner::WorkerRunner(const VXContext& context, bool busy)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(context),
      controller_(std::make_unique<WorkerRunnerController>(context)) {
  get_style_context()->add_class("vx-worker-runner");
  // An exception of the job: a red toast at the top centre for 6 s.
  controller_->setShowToast([context](const std::string& message) {
    if (auto messenger = VXProvider::maybeOf<VXScaffoldMessenger>(context)) {
      messenger->showToast({.text = message,
                            .duration = std::chrono::seconds(6),
                            .background = VXScaffoldMessenger::kErrorRed,
                            .fontSize = 15,
                            .radius = 5});
    }
  });
  viewer_ = Gtk::manage(new VXLogViewer(context, controller_->model().store(), 10,
                                        busy ? kBusyLines : VXLogViewerState::kAllLines));
  viewer_->set_vexpand(true);
  VXCustomScrollBehavior().apply(viewer_->scrolledWindow());
  pack_start(*viewer_, Gtk::PACK_EXPAND_WIDGET);
  auto* line = Gtk::manage(new Gtk::Box());
  line->get_style_context()->add_class("vx-worker-runner-line");
  pack_start(*line, Gtk::PACK_SHRINK);

  bar_.get_style_context()->add_class("vx-worker-runner-bar");
  crumbs_.get_style_context()->add_class("vx-crumbs");
  bar_.set_border_width(6);
  crumbs_.set_line_wrap(true);
  crumbs_.set_xalign(0);
  bar_.pack_start(crumbs_, Gtk::PACK_EXPAND_WIDGET);
  bar_.pack_end(startSlot_, Gtk::PACK_SHRINK);
  pack_start(bar_, Gtk::PACK_SHRINK);

  // A press turns Start insensitive at once; the page's busy state follows later, through the bus.
  std::weak_ptr<bool> alive = alive_;
  controller_->setOnRunningChanged([this, alive] {
    if (startButton_ != nullptr && controller_->running()) startButton_->set_sensitive(false);
    if (!controller_->running() && pressedAt_ != 0) {
      // The X time by which the run had surely ended: its press's time plus how long it lasted.
      const gint64 lasted = (g_get_monotonic_time() - pressHandledAt_) / 1000;
      ignoreBefore_ = pressedAt_ + static_cast<guint32>(lasted);
      pressedAt_ = 0;
    }
    Glib::signal_idle().connect_once(
        [this, alive] {
          if (auto token = alive.lock(); token && *token) refresh();
        },
        Glib::PRIORITY_DEFAULT);
  });
  listen(*VXProvider::of<BusyProvider>(context_));
  listen(*VXProvider::of<MyFormIsValidProvider>(context_));
  listen(*controller_->model().crumbs());
  listen(*VXProvider::of<FormParametersProvider>(context_));
  refresh();
}

WorkerRunner::~WorkerRunner() {
  *alive_ = false;
  for (auto& [notifier, id] : listeners_) notifier->removeListener(id);
}

void WorkerRunner::listen(VXChangeNotifier& notifier) {
  std::weak_ptr<bool> alive = alive_;
  listeners_.emplace_back(&notifier, notifier.addListener([this, alive] {
    // Rebuilt later, never inside a notification.
    Glib::signal_idle().connect_once(
        [this, alive] {
          if (auto token = alive.lock(); token && *token) refresh();
        },
        Glib::PRIORITY_DEFAULT);
  }));
}

void WorkerRunner::refresh() {
  const bool busy = VXProvider::of<BusyProvider>(context_)->busy();
  const bool valid = VXProvider::of<MyFormIsValidProvider>(context_)->isValid();
  viewer_->setMaxLines(busy ? kBusyLines : VXLogViewerState::kAllLines);

  std::string text;
  for (const auto& crumb : controller_->model().crumbs()->items()) {
    if (!text.empty()) text += "  \u203A  ";
    text += crumb.words;
  }
  crumbs_.set_text(text);
  crumbs_.set_visible(!text.empty());

  for (auto* child : startSlot_.get_children()) {
    startSlot_.remove(*child);
    delete child;
  }
  startButton_ = nullptr;
  if (busy) return;
  std::weak_ptr<bool> alive = alive_;
  VXFilledButtonOptions options;
  options.color = kStartGreen;
  options.disabled = busy || !valid || controller_->running();
  options.label = [context = context_, busy] {
    const auto& texts = SimpleRunnerText::of(context);
    return busy ? texts.processing() : texts.startProcessing();
  };
  options.action = [this, alive] {
    auto token = alive.lock();
    if (!token || !*token) return;
    // A busy window handles input late: a click made while the last run lasted (the second of a
    // double-click, a click on the progress panel) may reach a live Start only after that run
    // ended. The event's own time tells.
    const guint32 at = gtk_get_current_event_time();
    if (at != GDK_CURRENT_TIME && ignoreBefore_ != 0 &&
        static_cast<gint32>(at - ignoreBefore_) < 0) {
      return;
    }
    pressedAt_ = at;
    pressHandledAt_ = g_get_monotonic_time();
    controller_->_ON_Process(*VXProvider::of<FormParametersProvider>(context_),
                             *VXProvider::of<QueueProvider>(context_));
    if (!controller_->running()) pressedAt_ = 0;
  };
  auto* button = Gtk::manage(new VXFilledButton(context_, std::move(options)));
  startButton_ = &button->button();
  startSlot_.pack_start(*button, Gtk::PACK_SHRINK);
  startSlot_.show_all();
}
