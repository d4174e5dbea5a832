#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pdf_engine {

// The texts behind the string indexes that keyword results hand out. Each distinct text gets one
// index and keeps its address until the pool goes, so a pointer handed to a C caller stays valid.
class StringPool {
 public:
  StringPool();
  int intern(std::string_view text);
  // Nullptr for an index that was never handed out.
  const std::string* find(int index) const;

 private:
  std::deque<std::string> texts_;
  std::unordered_map<std::string, int> indexes_;
};

}  // namespace pdf_engine
