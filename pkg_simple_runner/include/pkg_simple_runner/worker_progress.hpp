#pragma once

#include <gtkmm.h>

#include <memory>

#include "pkg_core_ui/ui_color.hpp"
#include "pkg_simple_runner/simple_runner_page_model.hpp"
#include "pkg_state_management/vx_context.hpp"

class VXDarkModeModel;

// The green line of the progress panel, 358 x 10 with rounded ends: filled to its fraction, or a
// segment sweeping across it while the total is unknown.
class WorkerProgressBar : public Gtk::DrawingArea {
 public:
  static constexpr std::uint32_t kGreen = 0xFF4CAF50;
  WorkerProgressBar();
  ~WorkerProgressBar() override;

  void set_fraction(double fraction);
  double get_fraction() const { return fraction_; }
  void set_indeterminate(bool on);
  bool indeterminate() const { return indeterminate_; }
  // Whether the sweep's timer runs (only while indeterminate and on screen).
  bool sweeping() const { return sweep_.connected(); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;
  void on_unmap() override;

 private:
  void updateSweep();

  double fraction_ = 1;
  bool indeterminate_ = false;
  double phase_ = 0;
  sigc::connection sweep_;
};

// The panel over the page while a run is busy: the turning gear, a green bar and, for more than
// one step, the counter "current / total". Framed in the theme's primary colour on its primary
// container darkened, for the theme of the current mode.
class WorkerProgress : public Gtk::Box {
 public:
  explicit WorkerProgress(SimpleRunnerPageModel& model) : WorkerProgress(VXContext(), model) {}
  WorkerProgress(const VXContext& context, SimpleRunnerPageModel& model);
  ~WorkerProgress() override;

  WorkerProgressBar& bar() { return bar_; }
  Gtk::Label& counter() { return counter_; }
  void refresh();
  // The panel's background for the current theme.
  vx::UiColor background() const { return background_; }

 private:
  void applyTheme();

  VXContext context_;
  SimpleRunnerPageModel& model_;
  VXChangeNotifier::ListenerId listener_;
  std::shared_ptr<VXDarkModeModel> mode_;
  VXChangeNotifier::ListenerId modeListener_{};
  Glib::RefPtr<Gtk::CssProvider> css_ = Gtk::CssProvider::create();
  vx::UiColor background_{};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL};
  WorkerProgressBar bar_;
  Gtk::Label counter_;
};
