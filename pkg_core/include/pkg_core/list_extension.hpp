#pragma once

#include <cstddef>
#include <vector>

namespace ListExtension {

// Consecutive copies of `size` elements each, in order, the last one shorter when the length is
// not a multiple of size; empty when size is below 1 or the list is empty.
template <typename T>
std::vector<std::vector<T>> chunk(const std::vector<T>& list, int size) {
  std::vector<std::vector<T>> chunks;
  if (size < 1) return chunks;
  const std::size_t step = static_cast<std::size_t>(size);
  for (std::size_t start = 0; start < list.size(); start += step) {
    std::size_t end = start + step < list.size() ? start + step : list.size();
    chunks.emplace_back(list.begin() + static_cast<std::ptrdiff_t>(start),
                        list.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return chunks;
}

}  // namespace ListExtension
