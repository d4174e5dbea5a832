/*
 * Threads one context through the providers in list order and disposes them in reverse; an empty
 * list is filled with one NullProvider, so mounting always adds at least one node.
 */
#include "pkg_state_management/vx_multi_provider.hpp"

VXMultiProvider::VXMultiProvider(std::vector<std::shared_ptr<VXProvider>> providers)
    : providers_(std::move(providers)) {
  if (providers_.empty()) {
    providers_.push_back(VXProvider::make<NullProvider>(
        {.create = [](const VXContext&) { return std::make_shared<NullProvider>(); },
         .onCreated = nullptr,
         .disposeValue = true}));
  }
}

VXContext VXMultiProvider::mount(const VXContext& parent) {
  VXContext context = parent;
  for (const auto& provider : providers_) context = provider->mount(context);
  return context;
}

void VXMultiProvider::dispose() {
  for (auto it = providers_.rbegin(); it != providers_.rend(); ++it) (*it)->dispose();
}
