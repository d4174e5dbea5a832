#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace vx {

// Texts in the order they were added, each once. Its text form is "{a, b}".
class OrderedTextSet {
 public:
  void add(const std::string& text) {
    if (!contains(text)) items_.push_back(text);
  }
  bool contains(const std::string& text) const {
    return std::find(items_.begin(), items_.end(), text) != items_.end();
  }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  const std::vector<std::string>& items() const { return items_; }

  std::string toString() const {
    std::string out = "{";
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (i) out += ", ";
      out += items_[i];
    }
    return out + "}";
  }

 private:
  std::vector<std::string> items_;
};

}  // namespace vx
