/*
 * Stores listeners by id and calls them synchronously in notifyListeners; dispose drops them and
 * silences later notifications.
 */
#include "pkg_state_management/vx_change_notifier.hpp"

#include <vector>

#include "pkg_core/async/microtask.hpp"

VXChangeNotifier::ListenerId VXChangeNotifier::addListener(std::function<void()> listener) {
  const ListenerId id = nextId_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void VXChangeNotifier::removeListener(ListenerId id) { listeners_.erase(id); }

void VXChangeNotifier::notifyListeners() {
  if (disposed_ || listeners_.empty()) return;
  // The ids are a snapshot: listeners added during the pass wait for the next one, and removed
  // ones are skipped by the lookup.
  std::vector<ListenerId> ids;
  ids.reserve(listeners_.size());
  for (const auto& [id, listener] : listeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    // A copy, so that a listener that removes itself does not destroy the function it runs in.
    std::function<void()> listener = it->second;
    try {
      listener();
    } catch (...) {
      // One listener's exception must not keep the rest from being called.
      vx::reportUncaughtError(std::current_exception());
    }
    if (disposed_) return;
  }
}

void VXChangeNotifier::dispose() {
  if (disposed_) return;
  disposed_ = true;
  listeners_.clear();
}
