#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pdflib::generator {

// A map that keeps its keys in insertion order: expressions list resources in the order in which
// the script defined them. A later set of a key replaces the value in place.
template <class V, class K = std::string>
class NamedMap {
 public:
  using Entry = std::pair<K, V>;

  void set(const K& key, V value) {
    if (V* found = find(key)) {
      *found = std::move(value);
    } else {
      entries_.emplace_back(key, std::move(value));
    }
  }
  V* find(const K& key) {
    for (Entry& e : entries_) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }
  const V* find(const K& key) const { return const_cast<NamedMap*>(this)->find(key); }
  bool contains(const K& key) const { return find(key) != nullptr; }
  // The value under `key`, or `fallback` (a handle map answers -1 for an unknown name).
  V valueOr(const K& key, V fallback) const {
    const V* found = find(key);
    return found ? *found : fallback;
  }
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace pdflib::generator
