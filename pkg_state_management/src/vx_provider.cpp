/*
 * Creates the provided value on the first mount, puts the same value on top of each parent it is
 * mounted on, and disposes it at most once if it is owned and a notifier.
 */
#include "pkg_state_management/vx_provider.hpp"

#include <exception>

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"

namespace {

vx::Logger& logger() { return vx::Logger::get("VXProvider"); }

}  // namespace

VXContext VXProvider::mount(const VXContext& parent) {
  if (!created_) {
    created_ = true;
    value_ = create_(parent);
    if (onCreated_) onCreated_(value_);
  }
  return parent.provide(type_, value_);
}

void VXProvider::dispose() {
  // A value that is not owned returns before disposed_ is touched, so repeated calls log nothing.
  if (!disposeValue_) return;
  if (disposed_) {
    logger().severe("Already disposed");
    return;
  }
  disposed_ = true;
  // value_ is still null when the provider was never mounted.
  if (VXChangeNotifier* notifier = value_ ? asNotifier_(value_) : nullptr) {
    try {
      notifier->dispose();
    } catch (...) {
      logger().severe(vx::exceptionText(std::current_exception()));
    }
  }
}

void VXProvider::throwNotFound(const std::string& name) {
  throw vx::Exception("Provider " + name + " not found.");
}

namespace ReadContext {

void throwWatchNotFound(const std::string& name) {
  throw vx::Exception("Provider not found: " + name);
}

}  // namespace ReadContext
