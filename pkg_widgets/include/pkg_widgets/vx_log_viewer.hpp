#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>

#include "pkg_widgets/vx_log_viewer_state.hpp"

// The run log as a scrolling list of lines: the time in a column 170 wide and the message,
// coloured by severity, in the width left less 230; both in "RobotoMono" at size 11.
class VXLogViewer : public Gtk::ScrolledWindow {
 public:
  VXLogViewer(std::shared_ptr<VXLogViewerStore> store, int padding = 10,
              double maxLines = VXLogViewerState::kAllLines);

  // A new limit, as when the caller builds the viewer again; shown at once.
  void setMaxLines(double maxLines);
  Gtk::Box& column() { return column_; }

 private:
  void build();
  void scrollToBottom();

  Gtk::Box column_;
  std::unique_ptr<VXLogViewerState> state_;
};
