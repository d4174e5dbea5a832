#pragma once

#include <optional>

#include "pkg_state_management/vx_context.hpp"

// The key of the application's only navigator. Code without a context of its own (validation,
// navigation, the crash handler) reaches the navigator's context through it once the root
// application has attached it.
class VXNavigatorKey {
 public:
  bool hasNavigator() const { return context_.has_value(); }
  const std::optional<VXContext>& currentContext() const { return context_; }
  // The navigator's context; vx::StateError before a navigator exists.
  const VXContext& context() const;

  void attach(VXContext context) { context_ = std::move(context); }
  void detach() { context_.reset(); }

 private:
  std::optional<VXContext> context_;
};

// The one key, made on first use and kept for the whole run.
VXNavigatorKey& navigatorKey();
