#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "pkg_core/async/stream.hpp"
#include "pkg_core/async/stream_controller.hpp"
#include "pkg_flux/vx_action_subscription.hpp"

// Base of stores: data that changes only in reaction to actions, announced after each change on
// the store's change channel.
class VXStore {
 public:
  VXStore() = default;
  virtual ~VXStore();
  VXStore(const VXStore&) = delete;
  VXStore& operator=(const VXStore&) = delete;

  // Announces the store on its change channel. Calling it before withTransformer() is a
  // programming error.
  void trigger();

  // A new change channel whose notifications, passed through `transformer`, form the view that
  // any number of observers share. Notifications that nobody observes are dropped.
  void withTransformer(const vx::StreamTransformer<VXStore*, VXStore*>& transformer);

  // The observable change view; empty until withTransformer() was called.
  vx::Stream<VXStore*> changes() const { return view_; }

  // For registrations that last as long as the store: they end with it.
  void keepSubscription(VXActionSubscription subscription);
  // Deferred work for the store checks this token first: it is expired once the store is gone.
  std::weak_ptr<const void> aliveToken() const { return alive_; }

 private:
  std::optional<vx::StreamController<VXStore*>> streamController_;
  vx::Stream<VXStore*> view_;
  std::vector<VXActionSubscription> subscriptions_;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};
