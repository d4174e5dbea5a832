#pragma once

#include <optional>

#include "pkg_local_services/per_thread_instance.hpp"

// Makes the first start-up check of a process fail on purpose, to show the failure screen.
class CrashService : public PerThreadInstance<CrashService> {
 public:
  // Throws the crash hint the first time; passes afterwards.
  void check();

  const std::optional<bool>& presence() const { return present_; }

 private:
  std::optional<bool> present_;
};
