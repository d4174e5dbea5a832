/*
 * Keeps a bounded trail of crumbs and notifies listeners after a change.
 */
#include "pkg_simple_runner/bread_crumb_list.hpp"

namespace {
const std::string kEllipsis = "...";
}

void BreadCrumbList::addCrumb(BreadCrumb crumb) {
  items_.push_back(std::move(crumb));
  if (items_.size() > kMaxItems) {
    // With a limit of 3, adding d to a, b, c leaves "...", c, d.
    if (items_.front().words != kEllipsis) items_.insert(items_.begin(), BreadCrumb{kEllipsis});
    while (items_.size() > kMaxItems) items_.erase(items_.begin() + 1);
  }
  notifyListeners();
}

void BreadCrumbList::clear() {
  items_.clear();
  notifyListeners();
}
