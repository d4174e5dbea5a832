/*
 * Grows the chain by a node that shares its parent, and searches it from the newest node, so a
 * later value hides an earlier one of the same type.
 */
#include "pkg_state_management/vx_context.hpp"

VXContext VXContext::provide(std::type_index type, std::shared_ptr<void> value) const {
  VXContext next;
  next.top_ = std::make_shared<const Node>(Node{top_, type, std::move(value)});
  return next;
}

VXContext::Found VXContext::find(std::type_index type) const {
  for (const Node* node = top_.get(); node != nullptr; node = node->parent.get()) {
    if (node->type == type) return Found{true, node->value};
  }
  return Found{};
}
