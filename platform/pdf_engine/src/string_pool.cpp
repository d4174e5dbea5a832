#include "string_pool.hpp"

namespace pdf_engine {

StringPool::StringPool() {
  // Fixed indexes for the scope names: callers test the index of "object" against 0.
  intern("object");
  intern("document");
  intern("page");
}

int StringPool::intern(std::string_view text) {
  auto found = indexes_.find(std::string(text));
  if (found != indexes_.end()) return found->second;
  int index = static_cast<int>(texts_.size());
  texts_.emplace_back(text);
  indexes_.emplace(texts_.back(), index);
  return index;
}

const std::string* StringPool::find(int index) const {
  if (index < 0 || index >= static_cast<int>(texts_.size())) return nullptr;
  return &texts_[static_cast<size_t>(index)];
}

}  // namespace pdf_engine
