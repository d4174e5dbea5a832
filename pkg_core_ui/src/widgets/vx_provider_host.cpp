/*
 * A box that mounts providers under a parent context and shows the child built from the context
 * this yields. Mounting comes first, because the child builder needs that context.
 */
#include "pkg_core_ui/widgets/vx_provider_host.hpp"

namespace vx::ui {

VXProviderHost::VXProviderHost(const VXContext& parent, std::shared_ptr<VXMultiProvider> providers,
                               ChildBuilder child)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), providers_(std::move(providers)) {
  context_ = providers_->mount(parent);
  Gtk::Widget* built = child ? child(context_) : nullptr;
  // A missing builder and one that returns null both end here, so that pack_start has a widget to
  // take.
  if (built == nullptr) {
    auto* empty = Gtk::manage(new Gtk::Box());
    empty->set_size_request(0, 0);
    built = empty;
  }
  pack_start(*built, Gtk::PACK_EXPAND_WIDGET);
  built->show();
}

VXProviderHost::VXProviderHost(const VXContext& parent, std::shared_ptr<VXProvider> provider,
                               ChildBuilder child)
    : VXProviderHost(parent,
                     std::make_shared<VXMultiProvider>(
                         std::vector<std::shared_ptr<VXProvider>>{std::move(provider)}),
                     std::move(child)) {}

// Runs before the Gtk::Box part is destroyed.
VXProviderHost::~VXProviderHost() { providers_->dispose(); }

}  // namespace vx::ui
