#pragma once

#include <functional>

// One registration on an action; cancel() removes it. Owned by whoever registered.
class VXActionSubscription {
 public:
  VXActionSubscription() = default;
  explicit VXActionSubscription(std::function<void()> remove) : remove_(std::move(remove)) {}

  void cancel() {
    if (!remove_) return;
    auto remove = std::move(remove_);
    remove_ = nullptr;
    remove();
  }

 private:
  std::function<void()> remove_;
};
