#pragma once

#include <memory>
#include <typeindex>

// The build context handed to every builder: an immutable chain of provided values, newest first.
// Copies are cheap and share the chain; providing a value makes a new context on top of this one.
class VXContext {
 public:
  VXContext() = default;

  template <class T>
  VXContext provide(std::shared_ptr<T> value) const {
    return provide(std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(value)));
  }
  VXContext provide(std::type_index type, std::shared_ptr<void> value) const;

  // One provided value as a lookup finds it: the provider exists, its value may be absent.
  struct Found {
    bool exists = false;
    std::shared_ptr<void> value;
  };
  // The nearest value provided with exactly this type.
  Found find(std::type_index type) const;

  bool operator==(const VXContext& other) const { return top_ == other.top_; }

 private:
  struct Node {
    std::shared_ptr<const Node> parent;
    std::type_index type;
    std::shared_ptr<void> value;
  };
  std::shared_ptr<const Node> top_;
};
