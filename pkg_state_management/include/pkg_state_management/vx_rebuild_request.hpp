#pragma once

#include <functional>
#include <memory>

#include "pkg_state_management/vx_value_notifier.hpp"

// Turns the version changes of a consumer's or selector's notifier into one rebuild per batch:
// however often the version moves before the rebuild runs, `rebuild` runs once, in a microtask,
// with whatever the watched models hold by then. Nothing runs once this object is gone.
class VXRebuildRequest {
 public:
  VXRebuildRequest(VXValueNotifier<int>& notifier, std::function<void()> rebuild);
  ~VXRebuildRequest();
  VXRebuildRequest(const VXRebuildRequest&) = delete;
  VXRebuildRequest& operator=(const VXRebuildRequest&) = delete;

 private:
  struct Pending {
    bool scheduled = false;
    std::function<void()> rebuild;
  };
  VXValueNotifier<int>& notifier_;
  VXChangeNotifier::ListenerId listenerId_;
  std::shared_ptr<Pending> pending_;
};
