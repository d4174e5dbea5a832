#pragma once

#include <cstdint>
#include <functional>
#include <map>

// Base of every model: listeners registered by id, told after each change.
class VXChangeNotifier {
 public:
  using ListenerId = std::uint64_t;

  VXChangeNotifier() = default;
  virtual ~VXChangeNotifier() = default;
  VXChangeNotifier(const VXChangeNotifier&) = delete;
  VXChangeNotifier& operator=(const VXChangeNotifier&) = delete;

  ListenerId addListener(std::function<void()> listener);
  // Safe during a notification: a listener removed before its turn is not called.
  void removeListener(ListenerId id);
  bool hasListeners() const { return !listeners_.empty(); }
  bool disposed() const { return disposed_; }

  // Calls the listeners registered now, in registration order, unless the notifier is disposed
  // or has none. What a listener throws is reported as uncaught and the others still run.
  virtual void notifyListeners();
  // The first call marks the notifier disposed and drops its listeners; later calls do nothing.
  virtual void dispose();

 private:
  std::map<ListenerId, std::function<void()>> listeners_;
  ListenerId nextId_ = 1;
  bool disposed_ = false;
};
