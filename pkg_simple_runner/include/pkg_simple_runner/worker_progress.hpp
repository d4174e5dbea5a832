#pragma once

#include <gtkmm.h>

#include "pkg_simple_runner/simple_runner_page_model.hpp"
#include "pkg_state_management/vx_context.hpp"

// The panel over the page while a run is busy: the turning gear, a green bar and, for more than
// one step, the counter "current / total".
class WorkerProgress : public Gtk::Box {
 public:
  explicit WorkerProgress(SimpleRunnerPageModel& model) : WorkerProgress(VXContext(), model) {}
  WorkerProgress(const VXContext& context, SimpleRunnerPageModel& model);
  ~WorkerProgress() override;

  Gtk::ProgressBar& bar() { return bar_; }
  Gtk::Label& counter() { return counter_; }
  void refresh();

 private:
  SimpleRunnerPageModel& model_;
  VXChangeNotifier::ListenerId listener_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL};
  Gtk::ProgressBar bar_;
  Gtk::Label counter_;
  sigc::connection pulse_;
};
