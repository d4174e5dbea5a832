/*
 * Listens to the version notifier and schedules a single microtask per batch; the notifier must
 * outlive the request, whose destructor removes the listener through a reference.
 */
#include "pkg_state_management/vx_rebuild_request.hpp"

#include "pkg_core/async/microtask.hpp"

VXRebuildRequest::VXRebuildRequest(VXValueNotifier<int>& notifier, std::function<void()> rebuild)
    : notifier_(notifier), pending_(std::make_shared<Pending>()) {
  pending_->rebuild = std::move(rebuild);
  std::weak_ptr<Pending> weak = pending_;
  listenerId_ = notifier_.addListener([weak] {
    auto pending = weak.lock();
    if (!pending || pending->scheduled) return;
    pending->scheduled = true;
    vx::scheduleMicrotask([weak] {
      auto p = weak.lock();
      if (!p) return;
      // Cleared before the call so that a version change made by rebuild itself schedules another
      // run.
      p->scheduled = false;
      p->rebuild();
    });
  });
}

VXRebuildRequest::~VXRebuildRequest() { notifier_.removeListener(listenerId_); }
