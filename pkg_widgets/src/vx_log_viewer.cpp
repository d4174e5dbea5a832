#include "pkg_widgets/vx_log_viewer.hpp"

#include <glibmm/markup.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>

#include <cmath>
#include <cstdio>

namespace {

std::string hexColor(std::uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X%02X", argb & 0xFFFFFF, (argb >> 24) & 0xFF);
  return text;
}

std::string span(const std::string& text, std::uint32_t color, bool bold) {
  return "<span font_desc=\"RobotoMono,monospace 11px\" foreground=\"" +
         hexColor(color) + "\" weight=\"" + (bold ? "700" : "400") + "\">" +
         Glib::Markup::escape_text(text) + "</span>";
}

}  // namespace

VXLogViewer::VXLogViewer(const VXContext& context, std::shared_ptr<VXLogViewerStore> store,
                         int padding, double maxLines)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), column_(Gtk::ORIENTATION_VERTICAL) {
  column_.set_border_width(padding);
  container_ = Gtk::manage(new VXScrollContainer(context, column_));
  pack_start(*container_, Gtk::PACK_EXPAND_WIDGET);
  state_ = std::make_unique<VXLogViewerState>(
      std::move(store), maxLines, [this] { build(); }, [this] { scrollToBottom(); });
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
  build();
  show_all();
  // A new viewer opens at the end of what is already logged.
  followEnd_ = std::isinf(maxLines);
  if (followEnd_) followEnd();
}

void VXLogViewer::setMaxLines(double maxLines) {
  const bool changed = maxLines != maxLines_;
  maxLines_ = maxLines;
  state_->setMaxLines(maxLines);
  build();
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

void VXLogViewer::build() {
  for (Gtk::Widget* child : column_.get_children()) {
    column_.remove(*child);
    delete child;
  }
  const int available = get_allocated_width();
  for (const VXLogInfo& entry : state_->lines()) {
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
    message->set_markup(span(entry.message(), VXLogViewerState::messageColor(entry.severity()),
                             entry.bold()));
    message->set_line_wrap(true);
    message->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    message->set_xalign(0);
    message->set_valign(Gtk::ALIGN_START);
    if (available > 230) message->set_size_request(available - 230, -1);
    row->pack_start(*time, Gtk::PACK_SHRINK);
    row->pack_start(*message, Gtk::PACK_SHRINK);
    column_.pack_start(*row, Gtk::PACK_SHRINK);
  }
  column_.show_all();
}

void VXLogViewer::scrollToBottom() {
  if (!get_mapped()) return;
  container_->doScrollToBottom();
}
