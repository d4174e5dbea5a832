#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "pkg_core/async/timer.hpp"
#include "pkg_widgets/vx_package_version_check.hpp"

// The life of the version-check control: the check runs once, `delay` after the control is
// first shown, on a thread of its own so that slow answers never block the window; its result
// comes back on the GLib main loop. Destroying the schedule (the control went away) before the
// delay means no request at all; afterwards the requests still go out but nothing is shown.
class VXPackageVersionSchedule {
 public:
  using Check = std::function<VXPackageVersionState()>;
  using Show = std::function<void(const VXPackageVersionState&)>;

  VXPackageVersionSchedule(Check check, Show show,
                           std::chrono::milliseconds delay = std::chrono::seconds(5));
  ~VXPackageVersionSchedule();
  VXPackageVersionSchedule(const VXPackageVersionSchedule&) = delete;
  VXPackageVersionSchedule& operator=(const VXPackageVersionSchedule&) = delete;

 private:
  void start();

  Check check_;
  Show show_;
  std::shared_ptr<bool> shown_ = std::make_shared<bool>(true);
  vx::Timer timer_;
};
