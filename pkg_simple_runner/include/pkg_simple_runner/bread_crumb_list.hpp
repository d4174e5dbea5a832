#pragma once

#include <vector>

#include "pkg_simple_runner/worker_messages.hpp"
#include "pkg_state_management/vx_change_notifier.hpp"

// The breadcrumbs of the runner's bar: at most six, the oldest folded into "..." beyond that.
class BreadCrumbList : public VXChangeNotifier {
 public:
  static constexpr std::size_t kMaxItems = 6;

  const std::vector<BreadCrumb>& items() const { return items_; }
  void addCrumb(BreadCrumb crumb);
  void clear();

 private:
  std::vector<BreadCrumb> items_;
};
