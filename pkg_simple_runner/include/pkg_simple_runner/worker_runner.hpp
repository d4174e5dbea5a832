#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <vector>

#include "pkg_simple_runner/worker_runner_controller.hpp"
#include "pkg_state_management/vx_change_notifier.hpp"

class VXLogViewer;

// The lower part of the work page: the run log, the breadcrumb bar and the start control.
class WorkerRunner : public Gtk::Box {
 public:
  WorkerRunner(const VXContext& context, bool busy);
  ~WorkerRunner() override;

  WorkerRunnerController& controller() { return *controller_; }
  Gtk::Label& crumbBar() { return crumbs_; }
  // The start control; null while busy (it is hidden then).
  Gtk::Button* startButton() { return startButton_; }

 private:
  void refresh();
  void listen(VXChangeNotifier& notifier);

  VXContext context_;
  std::unique_ptr<WorkerRunnerController> controller_;
  VXLogViewer* viewer_ = nullptr;
  Gtk::Box bar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label crumbs_;
  Gtk::Box startSlot_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button* startButton_ = nullptr;
  // The X time of the press that started the running run (0: none, or not from an event), when
  // it was handled, and the X time before which presses belong to the last run.
  guint32 pressedAt_ = 0;
  gint64 pressHandledAt_ = 0;
  guint32 ignoreBefore_ = 0;
  std::vector<std::pair<VXChangeNotifier*, VXChangeNotifier::ListenerId>> listeners_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
