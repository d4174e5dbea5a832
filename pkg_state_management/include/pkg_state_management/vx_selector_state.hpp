/*
 * Keeps one selected result of a provided value current and publishes its changes as a version
 * number. initState must come first, then didChangeDependencies, which subscribes to the value
 * when it is a notifier and takes the first selection. From then on a notification runs the
 * selector at once, and a result that differs from the last one raises counter_. The matching
 * update of notifier_ is deferred through futureWrapper, so counter_ may run ahead of the
 * notifier's value until the queue drains.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "pkg_core/vx_exception.hpp"
#include "pkg_state_management/future_wrapper.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_state_management/vx_value_notifier.hpp"

// The display-free state of a selector: it watches one provided A and asks for a rebuild only
// when selector(A) changes (compared with ==). Made through create().
template <class A, class S>
class VXSelectorState : public std::enable_shared_from_this<VXSelectorState<A, S>> {
 public:
  using Selector = std::function<S(const A&)>;

  static std::shared_ptr<VXSelectorState> create(Selector selector) {
    return std::shared_ptr<VXSelectorState>(new VXSelectorState(std::move(selector)));
  }
  ~VXSelectorState() { disposeUpdateHandler(); }

  void initState() {
    counter_ = 0;
    mounted_ = true;
  }

  void didChangeDependencies(const VXContext& context) {
    std::shared_ptr<A> obtained = ReadContext::watch<A>(context);
    if (hasWatched_ && obtained == watched_) return;
    disposeUpdateHandler();
    watched_ = std::move(obtained);
    hasWatched_ = true;
    if (VXChangeNotifier* n = notifierOf(watched_.get())) {
      // A weak reference keeps the model's listener from owning the state, which itself holds the
      // model through watched_; a strong one would form a cycle.
      std::weak_ptr<VXSelectorState> weak = this->shared_from_this();
      listenerId_ = n->addListener([weak] {
        if (auto self = weak.lock()) self->onChange();
      });
    }
    S selected = select();
    // While counter_ is 0 a selection only sets the baseline, even from a second model; from 1 on,
    // a differing selection from a replacement model counts as a change.
    if (counter_ == 0) {
      previous_ = selected;
      select_ = selected;
    } else if (!previous_ || !(selected == *previous_)) {
      previous_ = selected;
      select_ = selected;
      ++counter_;
      updateNotifier(counter_);
    }
  }

  void dispose() {
    disposeUpdateHandler();
    mounted_ = false;
    notifier_.dispose();
  }

  int counter() const { return counter_; }
  VXValueNotifier<int>& notifier() { return notifier_; }
  const std::shared_ptr<A>& watched() const { return watched_; }
  // The last selected value; set by the first dependency change.
  const S& selected() const { return *select_; }

 private:
  explicit VXSelectorState(Selector selector) : selector_(std::move(selector)) {}

  S select() const {
    if (!watched_)
      throw vx::StateError("VXSelector: the provided " + vx::typeName<A>() + " is absent");
    return selector_(*watched_);
  }

  void onChange() {
    S selected = select();
    if (previous_ && selected == *previous_) return;
    previous_ = selected;
    select_ = std::move(selected);
    ++counter_;
    updateNotifier(counter_);
  }

  void updateNotifier(int version) {
    std::weak_ptr<VXSelectorState> weak = this->shared_from_this();
    // Every change queues its own version: two changes in a batch set 1, then 2. The state may be
    // gone or unmounted by then, so both are checked.
    futureWrapper([weak, version] {
      auto self = weak.lock();
      if (!self || !self->mounted_) return;
      if (self->notifier_.value() != version) self->notifier_.setValue(version);
    });
  }

  static VXChangeNotifier* notifierOf(A* value) {
    if (value == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<VXChangeNotifier, A>) {
      return value;
    } else if constexpr (std::is_polymorphic_v<A>) {
      return dynamic_cast<VXChangeNotifier*>(value);
    } else {
      return nullptr;
    }
  }

  void disposeUpdateHandler() {
    // The destructor comes here again after dispose(); erasing an id that is already gone does
    // nothing.
    if (counter_ < 0 || !hasWatched_) return;
    if (VXChangeNotifier* n = notifierOf(watched_.get())) n->removeListener(listenerId_);
  }

  Selector selector_;
  int counter_ = -1;
  bool mounted_ = false;
  bool hasWatched_ = false;
  VXValueNotifier<int> notifier_{-1};
  std::shared_ptr<A> watched_;
  std::optional<S> previous_;
  std::optional<S> select_;
  VXChangeNotifier::ListenerId listenerId_ = 0;
};
