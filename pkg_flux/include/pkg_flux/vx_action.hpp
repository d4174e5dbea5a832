#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "pkg_core/async/future.hpp"
#include "pkg_core/async/microtask.hpp"
#include "pkg_flux/vx_action_subscription.hpp"

namespace vx::detail {

template <class T>
struct ActionListenerType {
  using type = std::function<void(const T&)>;
};
template <>
struct ActionListenerType<void> {
  using type = std::function<void()>;
};

}  // namespace vx::detail

// A typed message that components raise. Listeners run in registration order, each in a
// microtask of its own, never inside call(). VXAction<void> carries no payload.
template <class T>
class VXAction {
 public:
  using Listener = typename vx::detail::ActionListenerType<T>::type;

  VXAction() : listeners_(std::make_shared<Listeners>()) {}
  VXAction(const VXAction&) = delete;
  VXAction& operator=(const VXAction&) = delete;

  // Registering the same function twice gives two registrations; each subscription removes its
  // own. The subscription may outlive the action.
  VXActionSubscription listen(Listener listener) {
    const std::uint64_t id = nextId_++;
    listeners_->push_back({id, std::move(listener)});
    std::weak_ptr<Listeners> weak = listeners_;
    return VXActionSubscription([weak, id] {
      auto list = weak.lock();
      if (!list) return;
      for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->id == id) {
          list->erase(it);
          return;
        }
      }
    });
  }

  // Completes when every listener registered now has run: with the first error when one failed.
  template <class U = T>
  requires(!std::is_void_v<U>) vx::Future<void> call(const U& payload) {
    auto shared = std::make_shared<const T>(payload);
    return dispatch([shared](const Listener& l) { l(*shared); });
  }
  vx::Future<void> call() requires std::is_void_v<T> {
    return dispatch([](const Listener& l) { l(); });
  }

  std::size_t listenerCount() const { return listeners_->size(); }

 private:
  struct Entry {
    std::uint64_t id;
    Listener listener;
  };
  using Listeners = std::vector<Entry>;

  template <class Invoke>
  vx::Future<void> dispatch(Invoke invoke) {
    std::vector<vx::Future<void>> done;
    for (const Entry& entry : *listeners_) {
      vx::Completer<void> c;
      done.push_back(c.future());
      vx::scheduleMicrotask([listener = entry.listener, invoke, c]() mutable {
        try {
          invoke(listener);
        } catch (...) {
          c.completeError(std::current_exception());
          return;
        }
        c.complete();
      });
    }
    return vx::waitAll(done);
  }

  std::shared_ptr<Listeners> listeners_;
  std::uint64_t nextId_ = 1;
};
