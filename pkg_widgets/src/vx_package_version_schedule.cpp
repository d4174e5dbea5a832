#include "pkg_widgets/vx_package_version_schedule.hpp"

#include <glib.h>

#include <thread>

namespace {

struct Delivery {
  std::shared_ptr<bool> shown;
  VXPackageVersionSchedule::Show show;
  VXPackageVersionState state;
};

gboolean deliver(gpointer data) {
  std::unique_ptr<Delivery> delivery(static_cast<Delivery*>(data));
  if (*delivery->shown && delivery->show) delivery->show(delivery->state);
  return G_SOURCE_REMOVE;
}

}  // namespace

VXPackageVersionSchedule::VXPackageVersionSchedule(Check check, Show show,
                                                   std::chrono::milliseconds delay)
    : check_(std::move(check)), show_(std::move(show)), timer_(delay, [this] { start(); }) {}

VXPackageVersionSchedule::~VXPackageVersionSchedule() { *shown_ = false; }

void VXPackageVersionSchedule::start() {
  // The thread owns copies: it may outlive the control, and the shown flag is only read on the
  // main loop, where the control also clears it.
  std::thread([check = check_, show = show_, shown = shown_] {
    VXPackageVersionState state = check();
    g_idle_add(deliver, new Delivery{shown, show, std::move(state)});
  }).detach();
}
