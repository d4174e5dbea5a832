#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "pkg_simple_runner/worker_messages.hpp"

// The locked queue between a run's senders and the UI thread. Senders push from any thread; the
// receiving side takes everything queued so far in arrival order.
class WorkerMessageQueue {
 public:
  // `onPushed` runs on the sending thread after each push (the reply port uses it to wake the UI
  // thread); it must not call back into the queue's push.
  explicit WorkerMessageQueue(std::function<void()> onPushed = {});

  void push(WorkerMessage message);
  std::vector<WorkerMessage> takeAll();
  // After close, pushes are dropped: a run that outlives its page sends into nothing.
  void close();

 private:
  std::mutex mutex_;
  std::deque<WorkerMessage> messages_;
  std::function<void()> onPushed_;
  bool closed_ = false;
};

// The sending end of a run's reply port; cheap to copy, usable from any thread. A default port
// sends nowhere.
class SendPort {
 public:
  SendPort() = default;
  explicit SendPort(std::shared_ptr<WorkerMessageQueue> queue) : queue_(std::move(queue)) {}

  void send(WorkerMessage message) const;
  bool isConnected() const { return queue_ != nullptr; }

 private:
  std::shared_ptr<WorkerMessageQueue> queue_;
};
