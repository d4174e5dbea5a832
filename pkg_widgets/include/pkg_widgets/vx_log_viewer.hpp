#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <cstddef>
#include <deque>
#include <memory>

#include "pkg_state_management/vx_context.hpp"
#include "pkg_widgets/vx_log_viewer_state.hpp"
#include "pkg_widgets/vx_scroll_container.hpp"

// The run log as a scrolling list of lines: the time in a column 170 wide and the message,
// coloured by severity, in the width left less 230; both in "RobotoMono" at size 11. The lines
// scroll in a VXScrollContainer: an always visible bar and a prompt back to the top. A new entry
// adds one line (and drops the oldest beyond the limit): the cost of a line does not grow with
// the log.
class VXLogViewer : public Gtk::Box {
 public:
  VXLogViewer(const VXContext& context, std::shared_ptr<VXLogViewerStore> store, int padding = 10,
              double maxLines = VXLogViewerState::kAllLines);
  ~VXLogViewer() override;

  // A new limit, as when the caller builds the viewer again; shown at once, building only the
  // lines it brings back. Showing all lines keeps the end of the log in view, in a new viewer
  // too, until the user scrolls away.
  void setMaxLines(double maxLines);
  // How many lines were built since the viewer was made.
  std::size_t rowsBuilt() const { return rowsBuilt_; }
  bool followsEnd() const { return followEnd_; }
  Gtk::Box& column() { return column_; }
  VXScrollContainer& scrollContainer() { return *container_; }
  Gtk::ScrolledWindow& scrolledWindow() { return container_->scrolledWindow(); }
  Glib::RefPtr<Gtk::Adjustment> get_vadjustment() { return container_->verticalController(); }

 private:
  struct Row {
    Gtk::Widget* row;
    Gtk::Widget* message;
  };
  void build();
  void append(const VXLogInfo& entry);
  Row makeRow(const VXLogInfo& entry);
  void removeAll();
  // Shows the latest `count` entries of the store, keeping the lines already built.
  void showLatest(std::size_t count);
  std::size_t wanted() const;
  void setMessageWidth(int width);
  void scrollToBottom();
  void followEnd();

  Gtk::Box column_;
  VXScrollContainer* container_ = nullptr;
  std::unique_ptr<VXLogViewerState> state_;
  double maxLines_;
  // The lines shown, oldest first: the latest rows_.size() entries of the store.
  std::deque<Row> rows_;
  std::size_t rowsBuilt_ = 0;
  int messageWidth_ = -1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool followEnd_ = false;
  bool scrolling_ = false;
};
