/*
 * Implements the store's change channel: withTransformer() opens it, trigger() sends the store's
 * own pointer through it, and destruction cancels the kept subscriptions before closing it.
 */
#include "pkg_flux/vx_store.hpp"

#include <stdexcept>

#include "pkg_core/vx_exception.hpp"

VXStore::~VXStore() {
  for (VXActionSubscription& s : subscriptions_) s.cancel();
  if (streamController_) streamController_->close();
}

void VXStore::trigger() {
  if (!streamController_) {
    throw vx::StateError("VXStore.trigger() before withTransformer(): no change channel");
  }
  streamController_->add(this);
}

void VXStore::withTransformer(const vx::StreamTransformer<VXStore*, VXStore*>& transformer) {
  // A second call ends the previous channel; observers have to listen on the new view.
  if (streamController_) streamController_->close();
  streamController_ = vx::StreamController<VXStore*>::broadcast();
  view_ = streamController_->stream().transform(transformer).asBroadcastStream();
}

void VXStore::keepSubscription(VXActionSubscription subscription) {
  subscriptions_.push_back(std::move(subscription));
}
