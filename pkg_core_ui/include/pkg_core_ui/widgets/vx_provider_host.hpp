#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>

#include "pkg_state_management/vx_multi_provider.hpp"

namespace vx::ui {

// The widget of a provider (or of a VXMultiProvider): mounts it below `parent`, builds its child
// with the extended context and disposes it when the widget goes. Without a child builder it
// holds an empty box of zero size.
class VXProviderHost : public Gtk::Box {
 public:
  using ChildBuilder = std::function<Gtk::Widget*(const VXContext&)>;

  VXProviderHost(const VXContext& parent, std::shared_ptr<VXMultiProvider> providers,
                 ChildBuilder child = nullptr);
  VXProviderHost(const VXContext& parent, std::shared_ptr<VXProvider> provider,
                 ChildBuilder child = nullptr);
  ~VXProviderHost() override;

  const VXContext& context() const { return context_; }

 private:
  std::shared_ptr<VXMultiProvider> providers_;
  VXContext context_;
};

}  // namespace vx::ui
