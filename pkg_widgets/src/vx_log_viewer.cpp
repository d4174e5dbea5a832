#include "pkg_widgets/vx_log_viewer.hpp"

#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string hexColor(std::uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X%02X", argb & 0xFFFFFF, (argb >> 24) & 0xFF);
  return text;
}

std::string span(const std::string& text, std::uint32_t color, bool bold) {
  return "<span font_desc=\"RobotoMono,monospace 11px\" foreground=\"" + hexColor(color) +
         "\" weight=\"" + (bold ? "700" : "400") + "\">" + Glib::Markup::escape_text(text) +
         "</span>";
}

}  // namespace

VXLogViewer::VXLogViewer(const VXContext& context, std::shared_ptr<VXLogViewerStore> store,
                         int padding, double maxLines)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), column_(Gtk::ORIENTATION_VERTICAL) {
  column_.set_border_width(padding);
  container_ = Gtk::manage(new VXScrollContainer(context, column_));
  pack_start(*container_, Gtk::PACK_EXPAND_WIDGET);
  state_ = std::make_unique<VXLogViewerState>(
      std::move(store), maxLines, [this](const VXLogInfo& entry) { append(entry); },
      [this] { removeAll(); }, [this] { scrollToBottom(); });
  maxLines_ = maxLines;
  auto adjustment = scrolledWindow().get_vadjustment();
  // Whenever the lines' height or the view's changes, the end stays in view while followed.
  adjustment->signal_changed().connect([this] {
    if (followEnd_) followEnd();
  });
  // A scroll away from the end by the user ends the following.
  adjustment->signal_value_changed().connect([this, adjustment] {
    if (scrolling_ || !followEnd_) return;
    if (adjustment->get_value() < adjustment->get_upper() - adjustment->get_page_size() - 1) {
      followEnd_ = false;
    }
  });
  // The message column takes the width left of the viewer's; it is set after the layout pass,
  // never inside it.
  std::weak_ptr<bool> alive = alive_;
  signal_size_allocate().connect([this, alive](Gtk::Allocation& allocation) {
    const int width = allocation.get_width();
    if (width == messageWidth_) return;
    Glib::signal_idle().connect_once(
        [this, alive, width] {
          if (alive.lock()) setMessageWidth(width);
        },
        Glib::PRIORITY_DEFAULT);
  });
  build();
  show_all();
  // A new viewer opens at the end of what is already logged.
  followEnd_ = std::isinf(maxLines);
  if (followEnd_) followEnd();
}

VXLogViewer::~VXLogViewer() { alive_.reset(); }

void VXLogViewer::setMaxLines(double maxLines) {
  const bool changed = maxLines != maxLines_;
  maxLines_ = maxLines;
  state_->setMaxLines(maxLines);
  if (changed) showLatest(wanted());
  // Showing every line after a run keeps its last lines in view; a limit to the latest lines
  // leaves following to the debounced scroll.
  if (changed) followEnd_ = std::isinf(maxLines);
  if (followEnd_) followEnd();
}

void VXLogViewer::followEnd() {
  auto adjustment = scrolledWindow().get_vadjustment();
  scrolling_ = true;
  adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  scrolling_ = false;
}

std::size_t VXLogViewer::wanted() const {
  const std::size_t stored = state_->store().entries().size();
  if (std::isinf(maxLines_) || std::isnan(maxLines_)) return stored;
  return std::min(stored, static_cast<std::size_t>(std::max(0.0, maxLines_)));
}

VXLogViewer::Row VXLogViewer::makeRow(const VXLogInfo& entry) {
  ++rowsBuilt_;
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL));
  auto* time = Gtk::manage(new Gtk::Label());
  time->set_markup(span(entry.time(), VXLogViewerState::kTimeColor, false));
  // A fixed column: long time texts wrap inside it instead of widening it.
  time->set_size_request(170, -1);
  time->set_line_wrap(true);
  time->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  time->set_max_width_chars(1);
  time->set_xalign(0);
  time->set_valign(Gtk::ALIGN_START);
  auto* message = Gtk::manage(new Gtk::Label());
  message->set_markup(
      span(entry.message(), VXLogViewerState::messageColor(entry.severity()), entry.bold()));
  message->set_line_wrap(true);
  message->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  message->set_xalign(0);
  message->set_valign(Gtk::ALIGN_START);
  if (messageWidth_ > 230) message->set_size_request(messageWidth_ - 230, -1);
  row->pack_start(*time, Gtk::PACK_SHRINK);
  row->pack_start(*message, Gtk::PACK_SHRINK);
  row->show_all();
  return {row, message};
}

void VXLogViewer::removeAll() {
  for (const Row& row : rows_) {
    column_.remove(*row.row);
    delete row.row;
  }
  rows_.clear();
}

void VXLogViewer::build() {
  removeAll();
  messageWidth_ = get_allocated_width();
  showLatest(wanted());
}

void VXLogViewer::append(const VXLogInfo& entry) {
  const Row row = makeRow(entry);
  column_.pack_start(*row.row, Gtk::PACK_SHRINK);
  rows_.push_back(row);
  // The oldest line leaves as the newest comes, while only the latest are shown.
  const std::size_t keep = wanted();
  while (rows_.size() > keep) {
    column_.remove(*rows_.front().row);
    delete rows_.front().row;
    rows_.pop_front();
  }
}

void VXLogViewer::showLatest(std::size_t count) {
  while (rows_.size() > count) {
    column_.remove(*rows_.front().row);
    delete rows_.front().row;
    rows_.pop_front();
  }
  if (rows_.size() == count) return;
  // The lines that come back are older than those shown: build them, then put the shown ones
  // after them again (a box only appends cheaply).
  const auto& entries = state_->store().entries();
  const std::size_t first = entries.size() - count;
  const std::size_t missing = count - rows_.size();
  for (const Row& row : rows_) column_.remove(*row.row);
  std::deque<Row> rows;
  for (std::size_t i = first; i < first + missing; ++i) rows.push_back(makeRow(entries[i]));
  for (const Row& row : rows_) rows.push_back(row);
  for (const Row& row : rows) column_.pack_start(*row.row, Gtk::PACK_SHRINK);
  rows_ = std::move(rows);
}

void VXLogViewer::setMessageWidth(int width) {
  if (width == messageWidth_) return;
  messageWidth_ = width;
  for (const Row& row : rows_) row.message->set_size_request(width > 230 ? width - 230 : -1, -1);
}

void VXLogViewer::scrollToBottom() {
  if (!get_mapped()) return;
  container_->doScrollToBottom();
}
