#pragma once

#include <memory>
#include <vector>

#include "pkg_state_management/vx_provider.hpp"

// An empty value that stands in for the provider list of an empty VXMultiProvider.
class NullProvider {};

// Nests providers in list order: the first is the outermost, so each provider's create sees every
// provider before it.
class VXMultiProvider {
 public:
  explicit VXMultiProvider(std::vector<std::shared_ptr<VXProvider>> providers);

  VXContext mount(const VXContext& parent);
  // Disposes the providers from the innermost out, as a tree leaves from its leaves.
  void dispose();

  const std::vector<std::shared_ptr<VXProvider>>& providers() const { return providers_; }

 private:
  std::vector<std::shared_ptr<VXProvider>> providers_;
};
