#pragma once

#include <type_traits>
#include <utility>

#include "pkg_flux/vx_action.hpp"
#include "pkg_flux/vx_store.hpp"

namespace VXFluxStoreTriggerExtension {

// Registers on `action` the store's mutation `handler`, followed by the store's trigger() when the
// handler returns normally. The registration ends with the store; a delivery queued before the
// store went away is skipped.
template <class T, class Handler>
void triggerOnActionV2(VXStore& store, VXAction<T>& action, Handler handler) {
  auto alive = store.aliveToken();
  VXStore* target = &store;
  if constexpr (std::is_void_v<T>) {
    store.keepSubscription(action.listen([alive, target, handler]() {
      if (alive.expired()) return;
      handler();
      target->trigger();
    }));
  } else {
    store.keepSubscription(action.listen([alive, target, handler](const T& payload) {
      if (alive.expired()) return;
      handler(payload);
      target->trigger();
    }));
  }
}

}  // namespace VXFluxStoreTriggerExtension
