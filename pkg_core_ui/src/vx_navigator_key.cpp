/*
 * Holds a navigator key for each thread; an attach on one thread is not visible on another.
 */
#include "pkg_core_ui/vx_navigator_key.hpp"

#include "pkg_core/vx_exception.hpp"

// The reference is valid only until detach().
const VXContext& VXNavigatorKey::context() const {
  if (!context_) throw vx::StateError("navigatorKey has no navigator yet");
  return *context_;
}

VXNavigatorKey& navigatorKey() {
  thread_local VXNavigatorKey key;
  return key;
}
