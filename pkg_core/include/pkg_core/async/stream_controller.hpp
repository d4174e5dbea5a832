/*
 * Lets a producer push data, errors and done to its listeners, and fans one source out to many.
 * Copies of a controller share one Core, while the streams it hands out hold that Core only
 * weakly. Listening adds a subscription to the Core's list, and add, addError and close call
 * straight into a copy of that list. The hooks run inside listen, pause, resume and cancel, so
 * they must be set before anyone listens.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "pkg_core/async/stream.hpp"
#include "pkg_core/vx_exception.hpp"

namespace vx {

// The producing end of a stream. Events are delivered synchronously to the listeners; a paused
// listener keeps them until it resumes.
template <class T>
class StreamController {
 public:
  static StreamController single() { return StreamController(false); }
  static StreamController broadcast() { return StreamController(true); }

  // Hooks: a single-subscription controller calls onListen/onCancel around its one listener and
  // onPause/onResume for it; a broadcast one calls onListen for the first listener and onCancel
  // when the last one leaves.
  void setOnListen(std::function<void()> f) { core_->onListen = std::move(f); }
  void setOnPause(std::function<void()> f) { core_->onPause = std::move(f); }
  void setOnResume(std::function<void()> f) { core_->onResume = std::move(f); }
  void setOnCancel(std::function<void()> f) { core_->onCancel = std::move(f); }

  Stream<T> stream() const {
    std::weak_ptr<Core> weak = core_;
    return Stream<T>([weak](StreamHandlers<T> h) { return listenTo(weak, std::move(h)); },
                     core_->broadcast);
  }

  void add(const T& value) {
    for (auto& s : snapshot()) s->emitData(value);
  }
  void addError(std::exception_ptr error) {
    for (auto& s : snapshot()) s->emitError(error);
  }
  void close() {
    if (core_->closed) return;
    core_->closed = true;
    auto subs = snapshot();
    // Emptied before done goes out, so an add made from an onDone handler reaches no one.
    core_->subs.clear();
    for (auto& s : subs) s->emitDone();
  }

  bool isClosed() const { return core_->closed; }
  bool hasListener() const { return !core_->subs.empty(); }

 private:
  using Sub = detail::SubscriptionState<T>;
  struct Core {
    bool broadcast = false;
    bool closed = false;
    bool listened = false;
    // Owning references: a listening goes on even when the listener drops its handle.
    std::vector<std::shared_ptr<Sub>> subs;
    std::function<void()> onListen, onPause, onResume, onCancel;
  };

  explicit StreamController(bool broadcast) : core_(std::make_shared<Core>()) {
    core_->broadcast = broadcast;
  }

  // A copy, because handlers may listen or cancel during delivery and change subs. A listener
  // added meanwhile misses the current event; one cancelled meanwhile is still in the copy but
  // ignores it.
  std::vector<std::shared_ptr<Sub>> snapshot() const { return core_->subs; }

  static StreamSubscription<T> listenTo(const std::weak_ptr<Core>& weak, StreamHandlers<T> h) {
    auto sub = std::make_shared<Sub>(std::move(h));
    std::shared_ptr<Core> core = weak.lock();
    if (!core || core->closed) {
      sub->emitDone();
      return StreamSubscription<T>(sub);
    }
    // listened is never reset, so a second listen throws even after the first was cancelled.
    if (!core->broadcast && core->listened) {
      throw vx::StateError("Stream has already been listened to.");
    }
    core->listened = true;
    // Only compared, never dereferenced; a shared_ptr in the subscription's own hook would keep it
    // alive in a cycle.
    Sub* raw = sub.get();
    sub->onCancel = [weak, raw] {
      std::shared_ptr<Core> c = weak.lock();
      if (!c) return;
      auto& subs = c->subs;
      subs.erase(std::remove_if(subs.begin(), subs.end(),
                                [raw](const std::shared_ptr<Sub>& s) { return s.get() == raw; }),
                 subs.end());
      if ((!c->broadcast || subs.empty()) && c->onCancel) c->onCancel();
    };
    // Broadcast listeners only buffer for themselves, so one pausing does not hold up the others.
    if (!core->broadcast) {
      sub->onPause = [weak] {
        if (auto c = weak.lock(); c && c->onPause) c->onPause();
      };
      sub->onResume = [weak] {
        if (auto c = weak.lock(); c && c->onResume) c->onResume();
      };
    }
    core->subs.push_back(sub);
    // Runs after the push, so events added inside onListen reach this listener. For broadcast,
    // size 1 recurs: after two listeners leave, the next one triggers onListen again.
    if ((!core->broadcast || core->subs.size() == 1) && core->onListen) core->onListen();
    return StreamSubscription<T>(sub);
  }

  std::shared_ptr<Core> core_;
};

template <class T>
Stream<T> Stream<T>::asBroadcastStream() const {
  struct Shared {
    StreamController<T> out = StreamController<T>::broadcast();
    StreamSubscription<T> in;
    Stream<T> source;
  };
  auto shared = std::make_shared<Shared>();
  shared->source = *this;
  std::weak_ptr<Shared> weak = shared;
  // The hooks live in a Core that Shared owns, so capturing shared itself would form a cycle. Each
  // run listens to the source anew, which a single-subscription controller's stream refuses the
  // second time.
  shared->out.setOnListen([weak] {
    auto s = weak.lock();
    if (!s) return;
    s->in = s->source.listen(StreamHandlers<T>{[weak](const T& v) {
                                                 if (auto s2 = weak.lock()) s2->out.add(v);
                                               },
                                               [weak](std::exception_ptr e) {
                                                 if (auto s2 = weak.lock()) s2->out.addError(e);
                                               },
                                               [weak] {
                                                 if (auto s2 = weak.lock()) s2->out.close();
                                               },
                                               false});
  });
  shared->out.setOnCancel([weak] {
    if (auto s = weak.lock()) {
      s->in.cancel();
      s->in = {};
    }
  });
  // The returned stream keeps the shared part alive for as long as it is held.
  Stream<T> view = shared->out.stream();
  return Stream<T>([shared, view](StreamHandlers<T> h) { return view.listen(std::move(h)); }, true);
}

}  // namespace vx
