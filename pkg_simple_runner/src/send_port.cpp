/*
 * Queues worker messages under a mutex until takeAll hands them over in order; after close,
 * further messages are dropped without a notification.
 */
#include "pkg_simple_runner/send_port.hpp"

WorkerMessageQueue::WorkerMessageQueue(std::function<void()> onPushed)
    : onPushed_(std::move(onPushed)) {}

void WorkerMessageQueue::push(WorkerMessage message) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    messages_.push_back(std::move(message));
  }
  // Called after the lock is released, so that the callback may call takeAll without a deadlock on
  // mutex_.
  if (onPushed_) onPushed_();
}

std::vector<WorkerMessage> WorkerMessageQueue::takeAll() {
  std::lock_guard lock(mutex_);
  std::vector<WorkerMessage> taken(std::make_move_iterator(messages_.begin()),
                                   std::make_move_iterator(messages_.end()));
  messages_.clear();
  return taken;
}

void WorkerMessageQueue::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  messages_.clear();
}

void SendPort::send(WorkerMessage message) const {
  if (queue_) queue_->push(std::move(message));
}
