#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vx {

// A map from text to value that iterates in the order keys were first inserted. Setting an
// existing key replaces its value and keeps its place.
template <typename V>
class InsertionOrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  V& set(const std::string& key, V value) {
    // One look-up for both a new key and a known one: sheets index every row by its first cell.
    auto [it, added] = positions_.try_emplace(key, entries_.size());
    if (!added) {
      entries_[it->second].second = std::move(value);
      return entries_[it->second].second;
    }
    try {
      entries_.emplace_back(key, std::move(value));
    } catch (...) {
      positions_.erase(it);
      throw;
    }
    return entries_.back().second;
  }

  const V* find(const std::string& key) const {
    auto it = positions_.find(key);
    return it == positions_.end() ? nullptr : &entries_[it->second].second;
  }
  V* find(const std::string& key) {
    auto it = positions_.find(key);
    return it == positions_.end() ? nullptr : &entries_[it->second].second;
  }
  void reserve(std::size_t count) {
    entries_.reserve(count);
    positions_.reserve(count);
  }
  bool contains(const std::string& key) const { return positions_.count(key) != 0; }

  std::vector<std::string> keys() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const auto& e : entries_) result.push_back(e.first);
    return result;
  }

  void clear() {
    entries_.clear();
    positions_.clear();
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace vx
