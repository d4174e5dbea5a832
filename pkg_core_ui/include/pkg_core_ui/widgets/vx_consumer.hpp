#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <tuple>

#include "pkg_state_management/vx_consumer_state.hpp"
#include "pkg_state_management/vx_rebuild_request.hpp"

namespace vx::ui {

// A container that builds its child from the provided values Ts... and builds it again, once per
// batch, after any of them notifies. VXConsumer2 to VXConsumer4 are the same with more values.
template <class... Ts>
class VXConsumer : public Gtk::Box {
 public:
  // Gets the context, the watched values and an absent child; returns a managed widget.
  using Builder =
      std::function<Gtk::Widget*(const VXContext&, const std::shared_ptr<Ts>&..., Gtk::Widget*)>;

  VXConsumer(const VXContext& context, Builder builder)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
        context_(context),
        builder_(std::move(builder)),
        state_(VXConsumerState<Ts...>::create()) {
    state_->initState();
    state_->didChangeDependencies(context_);
    request_ = std::make_unique<VXRebuildRequest>(state_->notifier(), [this] { rebuild(); });
    rebuild();
  }

  ~VXConsumer() override {
    request_.reset();
    state_->dispose();
  }

  // The consumer's place got a new context (a provider above it was replaced).
  void setContext(const VXContext& context) {
    context_ = context;
    state_->didChangeDependencies(context_);
    rebuild();
  }

  int counter() const { return state_->counter(); }

 private:
  void rebuild() {
    // A removed child is not deleted by its container, managed or not.
    if (Gtk::Widget* old = get_child()) {
      remove(*old);
      delete old;
    }
    Gtk::Widget* built =
        std::apply([this](const auto&... values) { return builder_(context_, values..., nullptr); },
                   state_->watched());
    pack_start(*built, Gtk::PACK_EXPAND_WIDGET);
    built->show();
  }

  Gtk::Widget* get_child() {
    auto children = get_children();
    return children.empty() ? nullptr : children.front();
  }

  VXContext context_;
  Builder builder_;
  std::shared_ptr<VXConsumerState<Ts...>> state_;
  std::unique_ptr<VXRebuildRequest> request_;
};

template <class A, class B>
using VXConsumer2 = VXConsumer<A, B>;
template <class A, class B, class C>
using VXConsumer3 = VXConsumer<A, B, C>;
template <class A, class B, class C, class D>
using VXConsumer4 = VXConsumer<A, B, C, D>;

}  // namespace vx::ui
