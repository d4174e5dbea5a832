#include "pkg_simple_runner/worker_progress.hpp"

#include <string>

#include "pkg_widgets/vx_processing_animation.hpp"

WorkerProgress::WorkerProgress(const VXContext& context, SimpleRunnerPageModel& model)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 20), model_(model) {
  get_style_context()->add_class("worker-progress");
  set_size_request(520, -1);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  set_border_width(16);
  pack_start(*Gtk::manage(new VXProcessingAnimation(context, 100)), Gtk::PACK_SHRINK);
  bar_.set_size_request(358, 10);
  bar_.set_valign(Gtk::ALIGN_CENTER);
  column_.set_valign(Gtk::ALIGN_CENTER);
  column_.pack_start(bar_, Gtk::PACK_SHRINK);
  column_.pack_start(counter_, Gtk::PACK_SHRINK, 6);
  pack_start(column_, Gtk::PACK_SHRINK);
  listener_ = model_.addListener([this] { refresh(); });
  refresh();
}

WorkerProgress::~WorkerProgress() {
  pulse_.disconnect();
  model_.removeListener(listener_);
}

void WorkerProgress::refresh() {
  const double fraction = model_.fraction();
  if (fraction < 0) {
    if (!pulse_.connected()) {
      pulse_ = Glib::signal_timeout().connect(
          [this] {
            bar_.pulse();
            return true;
          },
          100);
    }
  } else {
    pulse_.disconnect();
    bar_.set_fraction(fraction);
  }
  counter_.set_text(std::to_string(model_.current()) + " / " + std::to_string(model_.total()));
  counter_.set_visible(model_.showsCounter());
  counter_.set_no_show_all(!model_.showsCounter());
}
