#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "pkg_state_management/future_wrapper.hpp"
#include "pkg_state_management/vx_change_notifier.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_state_management/vx_value_notifier.hpp"

// The display-free state of a consumer of the provided values Ts... (one to four): it watches the
// values, counts their changes and asks for a rebuild through `notifier()`, always later, in a
// futureWrapper batch, never inside a change notification. Made through create(); the deferred
// request holds only a weak reference, so a state that is gone is skipped.
template <class... Ts>
class VXConsumerState : public std::enable_shared_from_this<VXConsumerState<Ts...>> {
 public:
  static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 4, "a consumer watches one to four values");
  using Watched = std::tuple<std::shared_ptr<Ts>...>;

  static std::shared_ptr<VXConsumerState> create() {
    return std::shared_ptr<VXConsumerState>(new VXConsumerState());
  }
  ~VXConsumerState() { disposeUpdateHandler(); }

  void initState() {
    counter_ = 0;
    mounted_ = true;
  }

  // Called after initState and whenever the state gets a new context. Throws the watch error
  // when a value has no provider.
  void didChangeDependencies(const VXContext& context) {
    Watched obtained{ReadContext::watch<Ts>(context)...};
    if (hasWatched_ && obtained == watched_) return;
    disposeUpdateHandler();
    watched_ = std::move(obtained);
    hasWatched_ = true;
    subscribe(std::index_sequence_for<Ts...>{});
  }

  void dispose() {
    disposeUpdateHandler();
    mounted_ = false;
    notifier_.dispose();
  }

  int counter() const { return counter_; }
  bool isMounted() const { return mounted_; }
  // Its value is the last version a rebuild was requested for; the view listens to it.
  VXValueNotifier<int>& notifier() { return notifier_; }
  const Watched& watched() const { return watched_; }

 protected:
  VXConsumerState() = default;

  void onChange() {
    ++counter_;
    updateNotifier(counter_);
  }

  void updateNotifier(int version) {
    std::weak_ptr<VXConsumerState> weak = this->shared_from_this();
    futureWrapper([weak, version] {
      auto self = weak.lock();
      if (!self || !self->mounted_) return;
      if (self->notifier_.value() != version) self->notifier_.setValue(version);
    });
  }

 private:
  template <std::size_t... I>
  void subscribe(std::index_sequence<I...>) {
    (subscribeOne<I>(), ...);
  }
  template <std::size_t I>
  void subscribeOne() {
    using T = std::tuple_element_t<I, std::tuple<Ts...>>;
    VXChangeNotifier* n = asNotifier<T>(std::get<I>(watched_).get());
    if (n == nullptr) return;
    std::weak_ptr<VXConsumerState> weak = this->shared_from_this();
    listenerIds_[I] = n->addListener([weak] {
      if (auto self = weak.lock()) self->onChange();
    });
  }

  template <std::size_t... I>
  void unsubscribe(std::index_sequence<I...>) {
    (unsubscribeOne<I>(), ...);
  }
  template <std::size_t I>
  void unsubscribeOne() {
    using T = std::tuple_element_t<I, std::tuple<Ts...>>;
    if (VXChangeNotifier* n = asNotifier<T>(std::get<I>(watched_).get())) {
      n->removeListener(listenerIds_[I]);
    }
  }

  template <class T>
  static VXChangeNotifier* asNotifier(T* value) {
    if (value == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<VXChangeNotifier, T>) {
      return value;
    } else if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<VXChangeNotifier*>(value);
    } else {
      return nullptr;
    }
  }

  void disposeUpdateHandler() {
    if (counter_ >= 0 && hasWatched_) unsubscribe(std::index_sequence_for<Ts...>{});
  }

  int counter_ = -1;
  bool mounted_ = false;
  bool hasWatched_ = false;
  VXValueNotifier<int> notifier_{-1};
  Watched watched_;
  std::array<VXChangeNotifier::ListenerId, sizeof...(Ts)> listenerIds_{};
};
