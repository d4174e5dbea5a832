/*
 * Keeps back-request handlers grouped by priority and offers a request to them one after another
 * until one reports it handled. The id given out by add is the key for remove.
 */
#include "feedback_overlay/back_button_interceptor.hpp"

BackButtonInterceptor& BackButtonInterceptor::instance() {
  static BackButtonInterceptor interceptor;
  return interceptor;
}

BackButtonInterceptor::Id BackButtonInterceptor::add(Handler handler, double priority) {
  if (handlers_.empty()) observing_ = true;
  const Id id = next_++;
  handlers_[priority].push_back({id, std::move(handler)});
  return id;
}

void BackButtonInterceptor::remove(Id id) {
  for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
    auto& list = it->second;
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
      if (entry->id != id) continue;
      list.erase(entry);
      // An emptied list is dropped at once, so an empty handlers_ means that no handler is left.
      // The return below matters too: both iterators may be invalid by now.
      if (list.empty()) handlers_.erase(it);
      if (handlers_.empty()) observing_ = false;
      return;
    }
  }
}

bool BackButtonInterceptor::didPopRoute() {
  // Copy: a handler may add or remove handlers while it runs.
  const auto snapshot = handlers_;
  for (const auto& [priority, list] : snapshot) {
    for (const auto& entry : list) {
      if (entry.handler()) return true;
    }
  }
  return false;
}
