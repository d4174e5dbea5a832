#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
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
    const std::size_t hash = std::hash<std::string>{}(key);
    if (const std::size_t at = find_(key, hash); at != kNone) {
      entries_[at].second = std::move(value);
      return entries_[at].second;
    }
    if (entries_.size() >= kMaxEntries) throw std::length_error("InsertionOrderedMap: too large");
    if ((entries_.size() + 1) * 2 > slots_.size()) rehash_((entries_.size() + 1) * 2);
    entries_.emplace_back(key, std::move(value));
    slots_[freeSlot_(hash)] = static_cast<std::uint32_t>(entries_.size());
    return entries_.back().second;
  }

  const V* find(const std::string& key) const {
    const std::size_t at = find_(key, std::hash<std::string>{}(key));
    return at == kNone ? nullptr : &entries_[at].second;
  }
  V* find(const std::string& key) {
    const std::size_t at = find_(key, std::hash<std::string>{}(key));
    return at == kNone ? nullptr : &entries_[at].second;
  }
  void reserve(std::size_t count) {
    entries_.reserve(count);
    if (count * 2 > slots_.size()) rehash_(count * 2);
  }
  bool contains(const std::string& key) const { return find(key) != nullptr; }

  std::vector<std::string> keys() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const auto& e : entries_) result.push_back(e.first);
    return result;
  }

  void clear() {
    entries_.clear();
    slots_.clear();
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::size_t kMaxEntries = UINT32_MAX - 1;

  // The entry of `key`, or kNone. Open addressing over positions into the entries, at most half
  // full: one small array instead of a node per key, which for a sheet's row index of 100,000
  // keys is most of its memory.
  std::size_t find_(const std::string& key, std::size_t hash) const {
    if (slots_.empty()) return kNone;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint32_t slot = slots_[i];
      if (slot == 0) return kNone;
      if (entries_[slot - 1].first == key) return slot - 1;
    }
  }

  // The first empty slot on the probe path of `hash`; there always is one.
  std::size_t freeSlot_(std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    return i;
  }

  // At least `count` slots, a power of two, holding every entry again.
  void rehash_(std::size_t count) {
    std::size_t size = 8;
    while (size < count) size *= 2;
    std::vector<std::uint32_t> slots(size, 0);
    slots.swap(slots_);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      slots_[freeSlot_(std::hash<std::string>{}(entries_[e].first))] =
          static_cast<std::uint32_t>(e + 1);
    }
  }

  std::vector<Entry> entries_;
  // 0 for an empty slot, else the entry's position plus one.
  std::vector<std::uint32_t> slots_;
};

}  // namespace vx
