#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>

#include "pkg_simple_runner/runner_event_bus.hpp"
#include "pkg_simple_runner/simple_runner_page_model.hpp"
#include "pkg_state_management/vx_context.hpp"

class WorkerRunner;
class WorkerProgress;

// The work page: the application's form above the worker runner, the progress panel while a run
// is busy, and the footer.
class SimpleRunnerPage : public Gtk::Box {
 public:
  using FormBuilder = std::function<Gtk::Widget*(const VXContext&)>;
  SimpleRunnerPage(const VXContext& context, std::string title, FormBuilder form);
  ~SimpleRunnerPage() override;

  // How many work pages exist in the process right now.
  static int liveCount() { return liveCount_; }

  SimpleRunnerPageModel& model() { return *model_; }
  WorkerRunner* workerRunner() { return runner_; }
  WorkerProgress* progress() { return progress_; }

  // The header's actions and the footer's two groups; also usable on other pages.
  static std::vector<Gtk::Widget*> headerWidgets(const VXContext& context);
  static Gtk::Widget* footerWidgets(const VXContext& context, const std::string& title);

 private:
  void _ON_BusyEvent();
  void _ON_ReadyEvent(RunOutcome outcome);
  void _ON_ProgressEvent(const ProgressEvent& event);

  VXContext context_;
  std::shared_ptr<SimpleRunnerPageModel> model_ = std::make_shared<SimpleRunnerPageModel>();
  std::shared_ptr<RunnerEventBus> bus_;
  std::vector<RunnerEventBus::SubscriptionId> subscriptions_;
  WorkerRunner* runner_ = nullptr;
  WorkerProgress* progress_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  static inline int liveCount_ = 0;
};

// The title row of both pages: the header icon, a gap of 20 and the title.
Gtk::Widget* makeTitleRow(const std::string& title);
