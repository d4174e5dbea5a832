#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>

#include "pkg_state_management/vx_rebuild_request.hpp"
#include "pkg_state_management/vx_selector_state.hpp"

namespace vx::ui {

// A container that builds its child from a selected part S of the provided A, and builds it again
// only when the selection changes. A builder that returns nullptr shows an empty box.
template <class A, class S>
class VXSelector : public Gtk::Box {
 public:
  using Selector = std::function<S(const A&)>;
  using Builder = std::function<Gtk::Widget*(const VXContext&, const std::shared_ptr<A>&, const S&,
                                             Gtk::Widget*)>;

  VXSelector(const VXContext& context, Selector selector, Builder builder)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
        context_(context),
        builder_(std::move(builder)),
        state_(VXSelectorState<A, S>::create(std::move(selector))) {
    state_->initState();
    state_->didChangeDependencies(context_);
    request_ = std::make_unique<VXRebuildRequest>(state_->notifier(), [this] { rebuild(); });
    rebuild();
  }

  ~VXSelector() override {
    request_.reset();
    state_->dispose();
  }

  void setContext(const VXContext& context) {
    context_ = context;
    state_->didChangeDependencies(context_);
    rebuild();
  }

 private:
  void rebuild() {
    // A removed child is not deleted by its container, managed or not.
    auto children = get_children();
    if (!children.empty()) {
      Gtk::Widget* old = children.front();
      remove(*old);
      delete old;
    }
    Gtk::Widget* built = builder_(context_, state_->watched(), state_->selected(), nullptr);
    if (built == nullptr) {
      auto* empty = Gtk::manage(new Gtk::Box());
      empty->set_size_request(0, 0);
      built = empty;
    }
    pack_start(*built, Gtk::PACK_EXPAND_WIDGET);
    built->show();
  }

  VXContext context_;
  Builder builder_;
  std::shared_ptr<VXSelectorState<A, S>> state_;
  std::unique_ptr<VXRebuildRequest> request_;
};

}  // namespace vx::ui
