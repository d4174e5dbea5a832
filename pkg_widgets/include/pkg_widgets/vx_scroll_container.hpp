#pragma once

#include <gtkmm/adjustment.h>
#include <gtkmm/overlay.h>

#include <memory>

#include "pkg_state_management/vx_context.hpp"
#include "pkg_widgets/vx_icon_button.hpp"
#include "pkg_widgets/vx_scroll_to_top_prompt.hpp"
#include "pkg_widgets/vx_scrollbar.hpp"

// A vertically scrolling area with an always visible bar and a prompt that scrolls back to the
// top in 500 ms; `doScrollToBottom` jumps to the end.
class VXScrollContainer : public Gtk::Overlay {
 public:
  VXScrollContainer(const VXContext& context, Gtk::Widget& child);
  ~VXScrollContainer() override;

  // Jumps, without animation, to the end of the view 50 ms from now; the end is read when the
  // jump is made, so lines added meanwhile are included.
  void doScrollToBottom();

  Glib::RefPtr<Gtk::Adjustment> verticalController() { return scroll_->get_vadjustment(); }
  Gtk::ScrolledWindow& scrolledWindow() { return *scroll_; }
  bool promptShown() const { return prompt_.shown(); }
  // The "to top" button, shown with the prompt.
  VXIconButton& toTopButton() { return *toTop_; }

  // The standard easing curve, cubic (0.4, 0.0, 0.2, 1.0), at t in 0..1.
  static double ease(double t);

 private:
  void scrollToTop();

  VXScrollbar* scroll_;
  VXIconButton* toTop_;
  VXScrollToTopPrompt prompt_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
