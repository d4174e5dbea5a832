#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>

#include "pkg_state_management/vx_context.hpp"
#include "pkg_widgets/vx_log_viewer_state.hpp"
#include "pkg_widgets/vx_scroll_container.hpp"

// The run log as a scrolling list of lines: the time in a column 170 wide and the message,
// coloured by severity, in the width left less 230; both in "RobotoMono" at size 11. The lines
// scroll in a VXScrollContainer: an always visible bar and a prompt back to the top.
class VXLogViewer : public Gtk::Box {
 public:
  VXLogViewer(const VXContext& context, std::shared_ptr<VXLogViewerStore> store, int padding = 10,
              double maxLines = VXLogViewerState::kAllLines);

  // A new limit, as when the caller builds the viewer again; shown at once. Showing all lines
  // keeps the end of the log in view, in a new viewer too, until the user scrolls away.
  void setMaxLines(double maxLines);
  bool followsEnd() const { return followEnd_; }
  Gtk::Box& column() { return column_; }
  VXScrollContainer& scrollContainer() { return *container_; }
  Gtk::ScrolledWindow& scrolledWindow() { return container_->scrolledWindow(); }
  Glib::RefPtr<Gtk::Adjustment> get_vadjustment() { return container_->verticalController(); }

 private:
  void build();
  void scrollToBottom();
  void followEnd();

  Gtk::Box column_;
  VXScrollContainer* container_ = nullptr;
  std::unique_ptr<VXLogViewerState> state_;
  double maxLines_;
  bool followEnd_ = false;
  bool scrolling_ = false;
};
